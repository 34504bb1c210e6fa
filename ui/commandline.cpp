// SPDX-License-Identifier: MIT
#include "ui/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace ui {

namespace {

// The options that QGuiApplication, QApplication and the X11 platform plugin take from the
// arguments themselves. They are known here only so that they are not refused.
const char* const toolkitOptionsWithValue[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "session",
    "display",         "geometry",
    "title",           "name",
    "visual",          "style",
    "stylesheet",      "qmljsdebugger",
};
const char* const toolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};

QString helpText(const ProgramInfo& program)
{
    const QString name = QString::fromUtf8(program.name);
    return QStringLiteral("Usage: %1 [options]\n"
                          "%2.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Print this help and exit.\n"
                          "  -v, --version  Print the version and exit.\n"
                          "\n"
                          "The toolkit's own options, such as -platform, -style and -reverse,\n"
                          "are accepted too; see %1(6).\n")
        .arg(name, QString::fromUtf8(program.description));
}

CommandLineOutcome refuse(const ProgramInfo& program, const QString& what)
{
    const QString name = QString::fromUtf8(program.name);
    return {.run = false,
            .status = 1,
            .output = {},
            .error = QStringLiteral("%1: %2; try '%1 --help'\n").arg(name, what)};
}

// The argument as the user wrote it that names the option the parser did not know.
QString spelled(const QStringList& arguments, const QString& option)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare.section(QLatin1Char('='), 0, 0) == option && bare.size() < argument.size())
            return argument;
    }
    return QStringLiteral("--") + option;
}

} // namespace

CommandLineOutcome parseCommandLine(const QStringList& arguments, const ProgramInfo& program)
{
    QCommandLineParser parser;
    // Single-dash words such as -platform are the toolkit's long options, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : toolkitOptionsWithValue)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("value")));
    for (const char* name : toolkitFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refuse(
                program,
                QStringLiteral("unknown option '%1'").arg(spelled(arguments, unknown.first())));
        QString reason = parser.errorText();
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        return refuse(program, reason);
    }
    if (parser.isSet(help))
        return {.run = false, .status = 0, .output = helpText(program), .error = {}};
    if (parser.isSet(version))
        return {.run = false,
                .status = 0,
                .output = QStringLiteral("%1 %2\n").arg(QString::fromUtf8(program.name),
                                                        QString::fromUtf8(program.version)),
                .error = {}};
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty())
        return refuse(program, QStringLiteral("unexpected argument '%1'").arg(stray.first()));
    return {};
}

} // namespace ui
