// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace ui {

// A window takes only the states its title bar offers. Openbox and KWin minimise a window whose
// hints leave minimising out, and a window manager, a keyboard shortcut or Qt's own Wayland
// decoration may maximise, or put in full screen, a window that cannot be resized. Called on
// each window state change, this undoes such a state once the change has been delivered.
void keepOfferedStates(QWidget& window);

} // namespace ui
