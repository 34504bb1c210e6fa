// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPointer>
#include <QScreen>

#include <optional>

class QEvent;
class QWidget;

namespace ui {

// The screen a window opens on: that of the window it comes from; with none, the one under the
// pointer, as window managers place a program's first window; else the primary one.
QScreen* openingScreen(const QWidget* from);

// Whether the program may place its own windows: a Wayland compositor places them itself.
bool programPlacesWindows();

// Whether an X11 window manager runs, and so frames the windows.
bool windowManagerRuns();

// The frame a window manager will put around `window`, asked before it is mapped, or else as
// seen around a window already mapped. Nothing where no window manager runs, or where it has
// not said yet; the window is created if it was not.
std::optional<QMargins> frameExtents(QWidget& window);

// Keeps a fixed-size top-level window centred on a screen's available area, its frame included
// where a window manager adds one; a Wayland compositor places windows itself. An X11 manager
// that does not say beforehand what frame it adds has the window centred once more as soon as it
// has framed it.
class Centring
{
public:
    // Before the window is first shown, on `screen`.
    void beforeFirstShow(QWidget& window, QScreen* screen);
    // Before a hidden window is shown again: centred anew on `screen` only where its title bar
    // would be off every screen, which may have changed size or gone since.
    void beforeShowAgain(QWidget& window, QScreen* screen);
    // Every event of the window, before the window handles it.
    void event(QWidget& window, const QEvent& event);

private:
    void centre(QWidget& window, std::optional<QMargins> frame);

    QPointer<QScreen> screen_;
    bool againOnceFramed_ = false;
};

} // namespace ui
