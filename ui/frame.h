// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace ui {

// Whether the program may place its own windows: a Wayland compositor places them itself.
bool programPlacesWindows();

// Whether an X11 window manager runs, and so frames the windows.
bool windowManagerRuns();

// The frame a window manager will put around `window`, asked before it is mapped, or else as
// seen around a window already mapped. Nothing where no window manager runs, or where it has
// not said yet; the window is created if it was not.
std::optional<QMargins> frameExtents(QWidget& window);

} // namespace ui
