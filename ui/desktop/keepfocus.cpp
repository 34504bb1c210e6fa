// SPDX-License-Identifier: MIT
#include "ui/desktop/keepfocus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

void disableKeepingFocus(QWidget& control)
{
    if (!control.isEnabled())
        return;
    // What QWidget::setEnabled(false) does to a control without children, less the focus move:
    // the explicit and the effective state, then the change event, which repaints the control
    // and tells screen readers.
    control.setAttribute(Qt::WA_ForceDisabled);
    control.setAttribute(Qt::WA_Disabled);
    QEvent change(QEvent::EnabledChange);
    QCoreApplication::sendEvent(&control, &change);
}

} // namespace ui
