// SPDX-License-Identifier: MIT
// The game's windows and their names, for the windows themselves, the golden data and the soak:
// a name is written here only, so a misspelt one does not compile.
#pragma once

#include "ui/windowname.h"

namespace windows {

// In the order the session lists them.
enum Win : int {
    Tallix,
    PlayAgain,
    Rules,
    Fragment1,
    Fragment2,
    Fragment3,
    Fragment4,
    Fragment5,
    WindowCount
};

inline constexpr ui::WindowName windowNames[WindowCount] = {
    ui::WindowName("frmTallix"),    ui::WindowName("frmPlayAgain"), ui::WindowName("frmRules"),
    ui::WindowName("frmFragment1"), ui::WindowName("frmFragment2"), ui::WindowName("frmFragment3"),
    ui::WindowName("frmFragment4"), ui::WindowName("frmFragment5"),
};

constexpr ui::WindowName formName(Win window)
{
    return windowNames[window];
}

} // namespace windows
