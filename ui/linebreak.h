// SPDX-License-Identifier: MIT
// Plain C++, without the toolkit, so that the rule library may use it too.
#pragma once

namespace ui {

// What parts the lines of a message box's or a text box's text.
inline constexpr char lineBreak[] = "\r\n";

} // namespace ui
