// SPDX-License-Identifier: MIT
// What the game must show, written out once for every suite: window captions and layouts, tool
// tips, the lengths and lines of the long texts, verdicts and closing messages. Kept apart from
// the game's own tables on purpose, so that a slip in either shows; only the windows' names are
// the game's own (windows/names.h), where a slip does not compile.
#pragma once

#include "ui/twips.h"

#include <QString>

#include <span>

namespace golden {

enum class Kind { Button, Label, TextBox };

struct Control
{
    const char* name;
    Kind kind;
    ui::TwipRect box;
    const char* caption = ""; // as the window is built; the number labels get theirs later
    const char* toolTip = ""; // as a new match sets it
    const char* accessibleName = nullptr; // what a screen reader calls it, where not its caption
};

// A message box as the game asks for it: lines joined by CR LF.
struct Message
{
    const char* title;
    const char* text;
};

struct Window
{
    const char* name;
    const char* caption;
    ui::TwipSize client;
    bool minimize;
    std::span<const Control> controls; // in the window's order of creation
    // Its text box's text once loaded; none where textLength is 0.
    int textLength = 0;
    int lines = 0;
    const char* firstLine = nullptr;
    const char* lastLine = nullptr;
    // A fragment's closing message, and whether closing the window ends the game.
    Message closing{};
    bool closingEnds = false;
};

// A menu item of the main window, by its action's name.
struct MenuItem
{
    const char* name;
    const char* caption;
    const char* shortcut; // as QKeySequence writes it; empty for none
    const char* shows;    // the window it shows; nothing where it does something else
};

struct Menu
{
    const char* name;
    const char* caption;
    std::span<const MenuItem> items;
};

// In the order the session lists them.
std::span<const Window> windows();
// The main window's menus, left to right.
std::span<const Menu> menus();
// The window of that name; an unknown name is a slip in the test. A caller that passes a
// temporary name holds a copy: a compiler cannot tell that the record outlives the name.
const Window& window(const QString& name);
const Control& control(const QString& window, const QString& name);
// The window's first control of that kind; a window without one is a slip in the test.
const Control& first(const Window& window, Kind kind);

inline constexpr Message computerWins = {
    "GameOver",
    "I won this time but don't be disheartened.\r\n"
    "If at first you don't suceed, try and try again!",
};
inline constexpr const char* playerWinsTitle = "You are a genius!";
QString playerWinsText(const QString& email);

// The status line after the computer's take.
QString status(int pick);

// A message's text as the box shows it: each CR LF a line break of its own.
QString shown(const QString& text);

} // namespace golden
