// SPDX-License-Identifier: MIT
#pragma once

namespace ui {

// Where the application's font names a fontconfig alias and no installed family ("Sans Serif",
// the default of Qt's generic desktop theme), names the family fontconfig picks for it instead.
// Qt, asked for a family it does not have, has fontconfig sort every installed font to find
// its fallbacks, a cost that grows with the fonts installed; fontconfig's own match of the
// alias is the face Qt would have taken first, found at a fraction of that. A real family, as
// a desktop's theme names it, is left alone.
void useInstalledDefaultFamily();

} // namespace ui
