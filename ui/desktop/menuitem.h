// SPDX-License-Identifier: MIT
#pragma once

class QAccessibleInterface;
class QAction;
class QMenu;

namespace ui {

// What a screen reader is told of an item in a menu of the menu bar. Qt hands AT-SPI an item's
// shortcut as a bare key ("F1"), which readers take for the keys that lead to the item and do
// not say (Orca 43 and 48), and an item without one its access key with Alt ("Alt+G"), which
// does nothing outside the open menu. This gives the keys in AT-SPI's own form, "access key;keys
// from the window;shortcut", each only where it works; all else reads as Qt's own item.
QAccessibleInterface* menuItemAccessible(QMenu* menu, QAction* action);

} // namespace ui
