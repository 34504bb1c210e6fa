// SPDX-License-Identifier: MIT
#pragma once

namespace ui {

struct ApplicationInfo
{
    const char* id;   // reverse-DNS: names the desktop entry and the icon
    const char* name; // the executable's
    const char* icon; // resource path of an SVG
};

// Sets the toolkit up the way the windows expect it, whatever the desktop's theme: a style
// whose look the layouts were drawn for, the application's identity and icon.
void prepareApplication(const ApplicationInfo& info);

} // namespace ui
