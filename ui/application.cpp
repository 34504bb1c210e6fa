// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include "ui/controls.h"
#include "ui/forms.h"

#include <QApplication>
#include <QIcon>
#include <QRegularExpression>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ui {

namespace {

// While the window system is being opened, the toolkit's messages are held back and what the
// libraries beneath it write to standard error is caught in a file: a failure then prints one
// line, a success everything as it came.
struct Opening
{
    const char* name = "";
    std::vector<std::pair<QtMsgType, QString>> held;
    std::FILE* caught = nullptr;
    int realError = -1;
};
Opening opening;

void restoreStandardError()
{
    if (opening.realError < 0)
        return;
    std::fflush(stderr);
    dup2(opening.realError, STDERR_FILENO);
    ::close(opening.realError);
    opening.realError = -1;
}

QString environment(const char* variable)
{
    return qEnvironmentVariable(variable);
}

// Why no platform plugin could be started, from the toolkit's messages.
QString reasonForFailure()
{
    QString all;
    for (const auto& message : opening.held)
        all += message.second + QLatin1Char('\n');
    static const QRegularExpression missing(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    if (const auto match = missing.match(all); match.hasMatch())
        return QStringLiteral("no Qt platform plugin \"%1\"").arg(match.captured(1));

    const QString display = environment("DISPLAY");
    const QString wayland = environment("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty())
        return QStringLiteral("DISPLAY and WAYLAND_DISPLAY are not set");

    QStringList parts;
    if (all.contains(QStringLiteral("Failed to create wl_display"))) {
        parts << (wayland.isEmpty()
                      ? QStringLiteral("WAYLAND_DISPLAY is not set")
                      : QStringLiteral("no Wayland compositor answers at WAYLAND_DISPLAY=%1")
                            .arg(wayland));
    }
    static const QRegularExpression x11(QStringLiteral("could not connect to display ?([^\n]*)"));
    if (const auto match = x11.match(all); match.hasMatch()) {
        const QString named = match.captured(1).trimmed();
        parts << (named.isEmpty() ? QStringLiteral("DISPLAY is not set")
                                  : QStringLiteral("no X server answers at DISPLAY=%1").arg(named));
    }
    if (!parts.isEmpty())
        return parts.join(QStringLiteral("; "));
    static const QRegularExpression failed(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    if (const auto match = failed.match(all); match.hasMatch())
        return QStringLiteral("the Qt platform plugin \"%1\" did not start").arg(match.captured(1));
    return QStringLiteral("no Qt platform plugin could be started");
}

void holdMessage(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type != QtFatalMsg) {
        opening.held.emplace_back(type, message);
        return;
    }
    restoreStandardError();
    std::fprintf(stderr, "%s: cannot open a display (%s)\n", opening.name,
                 reasonForFailure().toLocal8Bit().constData());
    // The toolkit would abort once this returns.
    std::_Exit(1);
}

} // namespace

std::unique_ptr<QApplication> openApplication(int& argc, char** argv, const char* name)
{
    opening.name = name;
    std::fflush(stderr);
    opening.caught = std::tmpfile();
    if (opening.caught) {
        opening.realError = dup(STDERR_FILENO);
        if (opening.realError >= 0)
            dup2(fileno(opening.caught), STDERR_FILENO);
    }
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);

    restoreStandardError();
    if (opening.caught) {
        std::rewind(opening.caught);
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, opening.caught)) > 0;)
            std::fwrite(buffer, 1, read, stderr);
        std::fclose(opening.caught);
        opening.caught = nullptr;
    }
    const QMessageLogContext context;
    for (const auto& [type, message] : std::exchange(opening.held, {}))
        qt_message_output(type, context, message);
    return application;
}

void prepareApplication(const ApplicationInfo& info)
{
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QCoreApplication::setApplicationName(QString::fromUtf8(info.name));
    // Without it, Wayland desktops cannot match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(info.id));
    QApplication::setWindowIcon(icon(info.icon));
    // Said once, at start-up, and the game goes on with the nearest faces.
    static bool toldOfFonts = false;
    if (const QStringList packages = missingFontPackages(); !packages.isEmpty() && !toldOfFonts) {
        toldOfFonts = true;
        std::fprintf(stderr,
                     "%s: some texts may not fit their boxes: the fonts they were measured with "
                     "are missing (install %s)\n",
                     info.name, packages.join(QLatin1String(" and ")).toLocal8Bit().constData());
    }
}

} // namespace ui
