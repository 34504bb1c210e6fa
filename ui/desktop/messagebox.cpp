// SPDX-License-Identifier: MIT
#include "ui/desktop/messagebox.h"

#include "ui/desktop/windowstate.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QtMath>

#include <algorithm>

namespace ui {

namespace {

// The width a title needs in a title bar: a bold face of a title bar's size, with the room that
// decorations keep clear at each side for their icon and buttons. Qt's own Wayland decoration
// keeps 76 pixels clear each side of a 14-pixel title; window managers draw theirs at about
// 11 points.
int titleBarWidth(const QString& title, const QScreen& screen)
{
    constexpr int clearEachSide = 76;
    QFont font = QGuiApplication::font();
    font.setBold(true);
    const double points11 = 11.0 * screen.logicalDotsPerInchY() / 72;
    font.setPixelSize(std::max(14, qCeil(points11)));
    return QFontMetrics(font).horizontalAdvance(title) + 2 * clearEachSide;
}

// The screen the box opens on: its window's.
const QScreen& home(const QWidget& box)
{
    return *(box.parentWidget() ? box.parentWidget()->screen() : box.screen());
}

} // namespace

// The box sizes itself only as it is shown and on every layout request; a width set after that
// would reach a window manager second, and one may map the box at the first width and keep it.
// The button row spans the box: held at the title's width, it makes the box's own sizing choose
// that width from the start.
void MessageBox::fitTitle()
{
    auto* buttons = findChild<QDialogButtonBox*>();
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    buttons->setMinimumWidth(
        std::max(buttons->minimumSizeHint().width(),
                 titleBarWidth(windowTitle(), home(*this)) - margins.left() - margins.right()));
    // Its window is made at the size it has when shown, before it sizes itself.
    adjustSize();
}

void MessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    // Its window centred it at the width it had before it sized itself.
    if (parentWidget() && width() == titleBarWidth(windowTitle(), home(*this)))
        adjustPosition(parentWidget());
}

void MessageBox::changeEvent(QEvent* event)
{
    // A box waits to be answered: minimised, it would hold every window of the program.
    if (event->type() == QEvent::WindowStateChange)
        keepOfferedStates(*this);
    QMessageBox::changeEvent(event);
}

} // namespace ui
