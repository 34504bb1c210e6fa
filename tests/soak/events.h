// SPDX-License-Identifier: MIT
// The soak's events, and the notation a failure prints them in and a replay reads them from:
// "take 4; menu End; press frmPlayAgain cmdNo; dblclick frmFragment4 50,140; close frmRules".
#pragma once

#include "support/golden.h"
#include "windows/names.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace soak {

// The windows by position in the golden list, which is the session's order.
using enum windows::Win;

bool isFragment(int w);
const golden::Window& window(int w);
QString windowName(int w);
// A window's controls, which the player aims at by position in this list.
std::span<const golden::Control> zones(int w);
QRect pixels(const golden::Control& zone);

enum class Act { Take, Menu, Key, Press, Click, DoubleClick, Close };
enum MenuItem : int { New, End, TheGame };
// The main window's menu items by MenuItem.
extern const char* const menuActions[3];

struct Event
{
    Act act;
    int window = Tallix;
    int arg = 0;  // Take: 1 to 4; Menu: MenuItem; Key: 1 or 9 (F1, F9); Press: zone index
    QPoint pos{}; // Click, DoubleClick: in the client area, pixels
};

QString toString(const Event& e);
QString toString(const std::vector<Event>& events);
std::optional<Event> parseEvent(const QString& text);
// The events of a sequence, parted by ";"; none if any part is not an event.
std::optional<std::vector<Event>> parseEvents(const QString& text);

} // namespace soak
