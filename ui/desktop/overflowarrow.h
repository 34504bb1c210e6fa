// SPDX-License-Identifier: MIT
#pragma once

class QStyle;

namespace ui {

// Wraps `style` (and takes it) so that a menu bar's overflow arrow is read the first time it is
// drawn instead of when the menu bar is made. Qt's menu bar asks its style for that arrow as it
// is made, and on Qt 6.4 and 6.8 reading the arrow's PNG has QImageReader load every installed
// image-format plugin, and QtSvg and libjpeg behind them, to ask each whether it claims the file
// (2 to 4 million instructions, and their memory, for an arrow shown only in a window too narrow
// for its menus; Qt 6.11 asks no plugin). All else is the wrapped style's.
QStyle* withLateOverflowArrow(QStyle* style);

} // namespace ui
