// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include "ui/commandline.h"
#include "ui/controls.h"
#include "ui/desktop/fontalias.h"
#include "ui/desktop/peers.h"
#include "ui/forms.h"

#include <QApplication>
#include <QIcon>
#include <QRegularExpression>
#include <QStyleFactory>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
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
        return QStringLiteral("no Qt platform plugin \"%1\"").arg(printable(match.captured(1)));

    const QString display = environment("DISPLAY");
    const QString wayland = environment("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty())
        return QStringLiteral("DISPLAY and WAYLAND_DISPLAY are not set");

    QStringList parts;
    if (all.contains(QStringLiteral("Failed to create wl_display"))) {
        parts << (wayland.isEmpty()
                      ? QStringLiteral("WAYLAND_DISPLAY is not set")
                      : QStringLiteral("no Wayland compositor answers at WAYLAND_DISPLAY=%1")
                            .arg(printable(wayland)));
    }
    static const QRegularExpression x11(QStringLiteral("could not connect to display ?([^\n]*)"));
    if (const auto match = x11.match(all); match.hasMatch()) {
        const QString named = match.captured(1).trimmed();
        parts << (named.isEmpty()
                      ? QStringLiteral("DISPLAY is not set")
                      : QStringLiteral("no X server answers at DISPLAY=%1").arg(printable(named)));
    }
    if (!parts.isEmpty())
        return parts.join(QStringLiteral("; "));
    static const QRegularExpression failed(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    if (const auto match = failed.match(all); match.hasMatch())
        return QStringLiteral("the Qt platform plugin \"%1\" did not start")
            .arg(printable(match.captured(1)));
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

std::unique_ptr<QApplication> openApplication(const QStringList& arguments, const char* name)
{
    if (const auto silent = silentDisplay(arguments)) {
        std::fprintf(stderr, "%s: cannot open a display (%s)\n", name,
                     silent->toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1); // a thread still waits for the silent peer
    }
    // The toolkit's accessibility bridge (and its check for a global menu) waits for the session
    // bus without end; a bus silent for the limit is left out of the run.
    if (sessionBusSilent()) {
        std::fprintf(stderr,
                     "%s: the session bus does not answer (%s) within %lld s; going on without it, "
                     "out of reach of screen readers\n",
                     name,
                     (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                          ? QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") +
                                printable(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"))
                          : QStringLiteral("XDG_RUNTIME_DIR/bus"))
                         .toLocal8Bit()
                         .constData(),
                     static_cast<long long>(answerLimit.count()));
        // An empty address fails at once, where an unset one would be looked for elsewhere.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    }
    // The toolkit keeps argc and argv for the life of the application, which is the process's.
    static std::vector<QByteArray> bytes;
    static std::vector<char*> argv;
    static int argc = 0;
    bytes.reserve(static_cast<std::size_t>(arguments.size()));
    argv.reserve(static_cast<std::size_t>(arguments.size()) + 1);
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    argc = int(bytes.size());

    opening.name = name;
    std::fflush(stderr);
    opening.caught = std::tmpfile();
    if (opening.caught) {
        opening.realError = dup(STDERR_FILENO);
        if (opening.realError >= 0)
            dup2(fileno(opening.caught), STDERR_FILENO);
    }
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto application = std::make_unique<QApplication>(argc, argv.data());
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

void prepareApplication(const ApplicationInfo& info, const QString& style)
{
    // Fusion, which the layouts were measured with, unless a style the toolkit has was asked for;
    // the toolkit has warned already of one it has not.
    QString asked = style.isEmpty() ? qEnvironmentVariable("QT_STYLE_OVERRIDE") : style;
    if (!QStyleFactory::keys().contains(asked, Qt::CaseInsensitive))
        asked = QStringLiteral("Fusion");
    if (QStyle* chosen = QStyleFactory::create(asked))
        QApplication::setStyle(chosen);
    useInstalledDefaultFamily();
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

int closeApplication(std::unique_ptr<QApplication> application, int status)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // The compositor forgets a client that goes without a word.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    application.reset();
    return status;
}

} // namespace ui
