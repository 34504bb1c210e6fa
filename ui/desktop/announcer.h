// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls.h"

#include <QString>

#include <chrono>

class QAccessibleInterface;
class QObject;
class QWidget;

namespace ui {

// Says `sentence` for `window` as announce() promises, through the one announcer the window has.
void speakFor(QWidget* window, const QString& sentence, Politeness politeness);

// Another wait than the second announce() gives a window to be activated, for the announcers made
// after it: a test where nothing ever activates a window need not wait that second each time.
void setPresentationWait(std::chrono::milliseconds wait);

// Where the toolkit has no announcement event, what speaks is a hidden object of the
// notification role: its interface, for the toolkit's accessibility factory. Nothing for any
// other object.
QAccessibleInterface* noticeAccessible(QObject* object);

} // namespace ui
