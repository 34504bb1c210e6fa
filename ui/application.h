// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QApplication;

namespace ui {

struct ApplicationInfo
{
    const char* id;   // reverse-DNS: names the desktop entry and the icon
    const char* name; // the executable's
    const char* icon; // resource path of the icon, as ui::icon takes it
};

// Opens the window system and returns the application, having taken the toolkit's own options
// from the arguments. Where no window system can be opened (no display named, none answering, no
// usable platform plugin) it prints one line that says why and ends the process with status 1,
// where the toolkit would abort.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv, const char* name);

// Sets the toolkit up the way the windows expect it, whatever the desktop's theme: a style
// whose look the layouts were drawn for, the application's identity and icon.
void prepareApplication(const ApplicationInfo& info);

} // namespace ui
