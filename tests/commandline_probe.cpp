// SPDX-License-Identifier: MIT
// The game's start-up without its windows: the command line read, the window system opened and
// the toolkit prepared as the game does, then what took effect printed on one line, and
// whether the session bus can be reached.
#include "ui/application.h"
#include "ui/commandline.h"
#include "ui/desktop/peers.h"
#include "windows/look.h"

#include <QApplication>
#include <QDBusConnection>
#include <QProxyStyle>
#include <QStyle>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // First, and the probe's own: a limit in milliseconds for peers that never answer, so that
    // a test need not wait the game's.
    const QString limitOption = QStringLiteral("--answer-limit=");
    if (arguments.size() > 1 && arguments[1].startsWith(limitOption)) {
        bool number = false;
        const int limit = arguments.takeAt(1).mid(limitOption.size()).toInt(&number);
        if (!number || limit <= 0) {
            std::fputs("commandline_probe: --answer-limit takes a number of milliseconds\n",
                       stderr);
            return 2;
        }
        ui::setAnswerLimit(std::chrono::milliseconds(limit));
    }
    const auto commandLine =
        ui::parseCommandLine(arguments, {windows::application.name, "0", "probe"});
    if (!commandLine.run) {
        std::fputs(commandLine.error.toLocal8Bit().constData(), stderr);
        return commandLine.status;
    }
    const auto app = ui::openApplication(commandLine.toolkitArguments, windows::application.name);
    ui::prepareApplication(windows::application, commandLine.style);
    // The style the windows are drawn in, inside the game's wrapper.
    const QStyle* style = QApplication::style();
    if (const auto* wrapper = qobject_cast<const QProxyStyle*>(style))
        style = wrapper->baseStyle();
    // A bus left out must fail at once here, where the toolkit's bridge would wait on it.
    std::printf("%s %s %s %s\n", qPrintable(QGuiApplication::platformName()),
                qPrintable(style->name().toLower()),
                QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr",
                QDBusConnection::sessionBus().isConnected() ? "bus" : "no bus");
    return 0;
}
