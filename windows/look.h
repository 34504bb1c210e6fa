// SPDX-License-Identifier: MIT
// What the game's windows are drawn with, for the window services: the faces the layouts were
// measured with, and (from the build's list) the drawings rendered as the windows' icons; and the
// game as the desktop knows it.
#pragma once

#include "icons/renderings.h"
#include "ui/application.h"
#include "ui/controls.h"

namespace windows {

inline constexpr const char* arialFamilies[] = {"Arial", "Liberation Sans", "Arimo"};
inline constexpr ui::Face arial{.fitting = arialFamilies,
                                .lastResorts = {},
                                .package = "fonts-liberation",
                                .hint = QFont::SansSerif};

inline constexpr const char* palatinoFamilies[] = {"Palatino Linotype", "Palatino",
                                                   "TeX Gyre Pagella"};
inline constexpr const char* palatinoLookalikes[] = {"P052", "URW Palladio L"};
inline constexpr ui::Face palatino{.fitting = palatinoFamilies,
                                   .lastResorts = palatinoLookalikes,
                                   .package = "fonts-texgyre",
                                   .hint = QFont::Serif};

inline constexpr const ui::Face* faces[] = {&arial, &palatino};

inline constexpr ui::ApplicationInfo application{
    .id = TALLIX_APP_ID, .name = "tallix", .icon = "skull-crossbones", .faces = faces};

} // namespace windows
