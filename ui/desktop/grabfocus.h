// SPDX-License-Identifier: MIT
#pragma once

namespace ui {

// On X11, a keyboard grab is not a change of focus. While a window manager's switcher (Alt+Tab)
// holds the keyboard, the X server tells the focused window it lost the focus and gives it back
// as the grab ends, just before the manager focuses the window picked; Qt takes that for a
// deactivation and an activation, tells screen readers of both, and Orca 48 speaks the window
// left after the one arrived at. A program's own menus grab the keyboard too. Focus changes that
// only start or end a grab are dropped before Qt sees them. Once, where the platform is xcb.
void ignoreGrabFocusChanges();

} // namespace ui
