// SPDX-License-Identifier: MIT
#pragma once

class QAccessibleInterface;
class QWidget;

namespace ui {

// What a screen reader is told of a top-level window. As the window system moves the focus from
// one window to another, Qt tells readers of the change while it still takes the window left for
// the active one: AT-SPI then reports that window as activated and the one arrived at as
// deactivated, and Orca speaks the window left. Here a window reads as active while the window
// system gives it the focus, and as inactive while it gives it to another window or to none. A
// menu or a box that takes the focus leaves it as Qt has it, active: Orca cuts off what it is
// saying when the window it takes for the active one is deactivated, and a sentence announced as
// a box opens would be cut off. All else reads as Qt's own window.
QAccessibleInterface* windowAccessible(QWidget* window);

} // namespace ui
