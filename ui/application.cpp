// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include "ui/commandline.h"
#include "ui/controls.h"
#include "ui/desktop/fontalias.h"
#include "ui/desktop/overflowarrow.h"
#include "ui/desktop/peers.h"
#include "ui/forms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QStyleFactory>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

namespace {

// While the window system is being opened, the toolkit's words on its platform plugins are held
// back: a failure then prints one line built from them, a success everything as it came. All
// else the toolkit, the libraries beneath it or a sanitizer say goes out at once.
const char* openingName = nullptr;
std::vector<std::pair<QtMsgType, QString>> held;
QtMessageHandler passOn = nullptr;

// The loader's words where the plugin for `platform` cannot be loaded (no memory to map it, a
// library it needs missing); nothing where it loads.
QString loadFailure(const QString& platform)
{
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'));
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        for (const QString& file : platforms.entryList(QDir::Files)) {
            QPluginLoader plugin(platforms.filePath(file));
            const QJsonArray keys = plugin.metaData()[QLatin1String("MetaData")]
                                        .toObject()[QLatin1String("Keys")]
                                        .toArray();
            if (std::none_of(keys.begin(), keys.end(), [&](const QJsonValue& key) {
                    return key.toString().compare(platform, Qt::CaseInsensitive) == 0;
                }))
                continue;
            // The toolkit's loader kept no reason of its own: the dynamic loader's is asked.
            if (dlopen(QFile::encodeName(plugin.fileName()).constData(), RTLD_NOW | RTLD_LOCAL))
                return {};
            return QString::fromLocal8Bit(dlerror());
        }
    }
    return {};
}

// Why no platform plugin could be started, from the toolkit's messages.
QString reasonForFailure()
{
    QString all;
    for (const auto& message : held)
        all += message.second + QLatin1Char('\n');
    for (const auto& [pattern, reason] :
         {std::pair{"Could not find the Qt platform plugin \"([^\"]*)\"",
                    "no Qt platform plugin \"%1\""},
          std::pair{"Could not load the Qt platform plugin \"([^\"]*)\"",
                    "the Qt platform plugin \"%1\" did not start"}}) {
        const QRegularExpression expression(QString::fromLatin1(pattern));
        const auto match = expression.match(all);
        if (!match.hasMatch())
            continue;
        const QString platform = match.captured(1);
        if (const QString failure = loadFailure(platform); !failure.isEmpty())
            return QStringLiteral("the Qt platform plugin \"%1\" could not be loaded: %2")
                .arg(printable(platform), printable(failure, 400));
        return QString::fromLatin1(reason).arg(printable(platform));
    }
    return QStringLiteral("no Qt platform plugin could be started");
}

// A thread the toolkit could not start is waited for without end (the bus connections' own, the
// X connection's reader): the program ends instead, after the toolkit's words.
void watchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    passOn(type, context, message);
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        std::fprintf(stderr, "%s: cannot go on: the toolkit could not start a thread\n",
                     openingName);
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (context.category && qstrcmp(context.category, "qt.qpa.plugin") == 0)
            held.emplace_back(type, message);
        else
            watchMessage(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s: cannot open a display (%s)\n", openingName,
                 reasonForFailure().toLocal8Bit().constData());
    // The toolkit would abort once this returns.
    std::_Exit(1);
}

} // namespace

std::unique_ptr<QApplication> openApplication(const QStringList& arguments, const char* name)
{
    const PeersAsked peers = askPeers(arguments);
    if (peers.noDisplay) {
        std::fprintf(stderr, "%s: cannot open a display (%s)\n", name,
                     peers.noDisplay->toLocal8Bit().constData());
        std::exit(1);
    }
    for (const QString& line : peers.busesLeftOut)
        std::fprintf(stderr, "%s: %s\n", name, line.toLocal8Bit().constData());
    // The toolkit keeps argc and argv for the life of the application, which is the process's.
    static std::vector<QByteArray> bytes;
    static std::vector<char*> argv;
    static int argc = 0;
    for (const QString& argument : arguments)
        argv.push_back(bytes.emplace_back(argument.toLocal8Bit()).data());
    argv.push_back(nullptr);
    argc = int(bytes.size());

    openingName = name;
    passOn = qInstallMessageHandler(holdMessage);
    auto application = std::make_unique<QApplication>(argc, argv.data());
    qInstallMessageHandler(watchMessage);
    const QMessageLogContext context;
    for (const auto& [type, message] : std::exchange(held, {}))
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
        QApplication::setStyle(withLateOverflowArrow(chosen));
    useInstalledDefaultFamily();
    QCoreApplication::setApplicationName(QString::fromUtf8(info.name));
    // Without it, Wayland desktops cannot match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(info.id));
    QApplication::setWindowIcon(icon(info.icon));
    // Said once, at start-up, and the program goes on with the nearest faces.
    static bool told = false;
    if (const QStringList missing = missingFontPackages(info.faces); !missing.isEmpty() && !told) {
        told = true;
        std::fprintf(stderr,
                     "%s: some texts may not fit their boxes: the fonts they were measured with "
                     "are missing (install %s)\n",
                     info.name, missing.join(QLatin1String(" and ")).toLocal8Bit().constData());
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
