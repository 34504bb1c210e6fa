// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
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
    // The toolkit's options in the one form it reads, "-name value" (or "-name" alone), in the
    // order given; the program's name first.
    QStringList toolkitArguments;
    QString style; // asked for with -style, if it was
};

// Reads the program's own options and the toolkit's (-platform, -style, -reverse, ...), in either
// form ("-platform x", "--platform=x"). Needs no QCoreApplication, so that --help and --version
// answer before any window system is opened.
CommandLineOutcome parseCommandLine(const QStringList& arguments, const ProgramInfo& program);

// Outside text as one short printable piece of a line: in single quotes, with control and
// formatting characters, quotes and backslashes escaped, and cut with "..." beyond 60 characters.
QString quoted(const QString& text);
// The same without the quotes, for a value shown after a name ("DISPLAY=:1"), cut beyond
// `length` characters.
QString printable(const QString& text, qsizetype length = 60);
// Outside bytes, read as UTF-8, shown as printable() shows text; a byte that is not part of a
// UTF-8 character is shown as \xNN.
QString printable(const QByteArray& bytes, qsizetype length = 60);

} // namespace ui
