// SPDX-License-Identifier: MIT
#include "ui/desktop/activewindow.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// Corrects one bit of a window's accessible state, worked out at each query from the toolkit's
// current focus window, and passes on the rest from QAccessibleWidget.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // windowHandle() is null until a native window exists, so a null focus must not count as a
        // match.
        const QWindow* focused = QGuiApplication::focusWindow();
        if (focused && focused == widget()->windowHandle())
            state.active = true;
        else if (!focused || focused->type() == Qt::Window)
            state.active = false;
        return state;
    }
};

} // namespace

QAccessibleInterface* windowAccessible(QWidget* window)
{
    return new WindowAccessible(window);
}

} // namespace ui
