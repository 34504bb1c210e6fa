// SPDX-License-Identifier: MIT
// The game's windows and their names, for the windows themselves, the golden data and the soak:
// a name is written here only, so a misspelt one does not compile.
#pragma once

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

inline constexpr const char* windowNames[WindowCount] = {
    "frmTallix",    "frmPlayAgain", "frmRules",     "frmFragment1",
    "frmFragment2", "frmFragment3", "frmFragment4", "frmFragment5",
};

constexpr const char* formName(Win window)
{
    return windowNames[window];
}

} // namespace windows
