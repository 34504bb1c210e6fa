// SPDX-License-Identifier: MIT
#pragma once

namespace ui {

// A window's name, which a program spells once for each of its windows: the session takes these,
// never text, so that only the names the program defines reach it.
struct WindowName
{
    constexpr explicit WindowName(const char* name) : text(name) {}
    const char* text;
};

} // namespace ui
