// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace ui {

// Disables a control that holds its window's focus, and leaves the focus on it. Qt passes the
// focus of a control it disables on along the tab chain, or drops it; giving it back goes
// through QWidgetPrivate::setFocus_sys, which on Qt 6.4 under mutter 43 and KWin 5.27 asks the
// compositor to activate the window (xdg_activation_v1.activate) each time. A disabled control
// takes no key or click; QWidget::setEnabled(true) enables it again as any other. For a control
// without child widgets.
void disableKeepingFocus(QWidget& control);

} // namespace ui
