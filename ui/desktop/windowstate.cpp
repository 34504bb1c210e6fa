// SPDX-License-Identifier: MIT
#include "ui/desktop/windowstate.h"

#include <QMetaObject>
#include <QWidget>

namespace ui {

// Builds a mask of states from the missing button hints and, if the window is in one, queues its
// removal.
void keepOfferedStates(QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    Qt::WindowStates notOffered;
    if (!(flags & Qt::WindowMinimizeButtonHint))
        notOffered |= Qt::WindowMinimized;
    if (!(flags & Qt::WindowMaximizeButtonHint))
        notOffered |= Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(window.windowState() & notOffered))
        return;
    // The state is read again when this runs, so later changes survive; destroying the window
    // first drops the call.
    QMetaObject::invokeMethod(
        &window,
        [&window, notOffered] { window.setWindowState(window.windowState() & ~notOffered); },
        Qt::QueuedConnection);
}

} // namespace ui
