// SPDX-License-Identifier: MIT
#pragma once

#include "ui/icon.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <span>

class QApplication;

namespace ui {

struct Face;
struct ApplicationInfo
{
    const char* id;   // reverse-DNS: names the desktop entry and the icon
    const char* name; // the executable's
    IconName icon;
    std::span<const Face* const> faces; // every face the layouts ask for
};

// Opens the window system and returns the application, handing it `arguments` (the program's
// name, then the toolkit's options). Where no window system can be opened (no display named, none
// answering, or one that is silent for 20 s, a platform plugin that cannot be loaded or started)
// it prints one line that says why and ends the process with status 1, where the toolkit would
// abort or wait for ever; so it does, then and later, where the toolkit cannot start a thread.
std::unique_ptr<QApplication> openApplication(const QStringList& arguments, const char* name);

// Sets the toolkit up the way the windows expect it, whatever the desktop's theme: the style
// asked for (`style`, else QT_STYLE_OVERRIDE) if the toolkit has it, otherwise Fusion, whose look
// the layouts were drawn for; the application's identity and icon.
void prepareApplication(const ApplicationInfo& info, const QString& style = {});

// Ends the program with `status` once its windows are gone. On Wayland the application is not
// taken down but left to the end of the process: Qt's Wayland client (seen with 6.8 and 6.11),
// stopping its two event threads, can wait for ever on a read that one of them was prepared for
// and never made. Elsewhere the application is destroyed and `status` returned.
int closeApplication(std::unique_ptr<QApplication> application, int status);

} // namespace ui
