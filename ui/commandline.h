// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

struct ProgramInfo
{
    const char* name;        // the executable's
    const char* version;     // shown by --version
    const char* description; // one line, shown by --help
};

// What the command line asks for: either run the program, or print a text and exit with a status.
struct CommandLineOutcome
{
    bool run = true;
    int status = 0;
    QString output; // for standard output
    QString error;  // for standard error, one line
};

// Reads the program's own options and accepts the toolkit's (-platform, -style, -reverse, ...),
// which QApplication takes from the arguments afterwards. Needs no QCoreApplication, so that
// --help and --version answer before any window system is opened.
CommandLineOutcome parseCommandLine(const QStringList& arguments, const ProgramInfo& program);

} // namespace ui
