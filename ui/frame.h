// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace ui {

// Whether the program may place its own windows: a Wayland compositor places them itself.
bool programPlacesWindows();

// The frame a window manager will put around `window`, asked before it is mapped. Nothing
// where no window manager runs or it does not say; the window is created if it was not.
std::optional<QMargins> frameExtents(QWidget& window);

} // namespace ui
