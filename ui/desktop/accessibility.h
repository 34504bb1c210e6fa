// SPDX-License-Identifier: MIT
#pragma once

namespace ui {

// Installs, once, the toolkit's accessibility factory for the window services' own controls,
// windows and menu items, whose interfaces as Qt makes them miss what readers need (each says
// what); everything else reads as Qt makes it.
void installAccessibleFactory();

} // namespace ui
