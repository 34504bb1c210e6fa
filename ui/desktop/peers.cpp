// SPDX-License-Identifier: MIT
#include "ui/desktop/peers.h"

#include "ui/commandline.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>

#include <xcb/xcb.h>

#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ui {

namespace {

enum class Answer { Yes, No, Silent };

// Runs `connect` (true where the peer answered) in a thread of its own, so that a peer that
// accepts and never speaks holds the program no longer than the limit. A thread still waiting
// then is left behind: the process ends.
template <typename Connect> Answer within(std::chrono::seconds limit, Connect connect)
{
    struct Outcome
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<bool> answered;
    };
    const auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, connect] {
        const bool answered = connect();
        const std::lock_guard lock(outcome->mutex);
        outcome->answered = answered;
        outcome->done.notify_one();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    if (!outcome->done.wait_for(lock, limit, [&] { return outcome->answered.has_value(); }))
        return Answer::Silent;
    return *outcome->answered ? Answer::Yes : Answer::No;
}

// An X server completes the connection set-up (authorisation included) or refuses it.
bool xServerAnswers(const QByteArray& display)
{
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
}

// A Wayland compositor answers a wl_display.sync request with the callback's done event.
bool compositorAnswers(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0)
        return false;
    bool answered = false;
    // Object 1 (wl_display), request 0 (sync) of 12 bytes, new callback object 2.
    const uint32_t sync[] = {1, 12U << 16, 2};
    if (::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(peer, sync, sizeof sync, MSG_NOSIGNAL) == ssize_t(sizeof sync)) {
        uint32_t reply[2];
        answered = recv(peer, reply, sizeof reply, MSG_WAITALL) == ssize_t(sizeof reply);
    }
    ::close(peer);
    return answered;
}

// A D-Bus message calling the bus's Hello, the first thing every client asks.
QByteArray helloMessage()
{
    QByteArray message("l\x01\x00\x01", 4);
    const auto align = [&message](qsizetype to) {
        while (message.size() % to)
            message.append('\0');
    };
    const auto word = [&message, &align](uint32_t value) {
        align(4);
        message.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    word(0); // body length
    word(1); // serial
    word(0); // header fields' length, set below
    const auto field = [&](char code, char type, const char* text) {
        align(8);
        message.append(code).append('\x01').append(type).append('\0');
        word(uint32_t(qstrlen(text)));
        message.append(text).append('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    field(6, 's', "org.freedesktop.DBus");
    const auto fields = uint32_t(message.size() - 16);
    std::memcpy(message.data() + 12, &fields, sizeof fields);
    align(8);
    return message;
}

// A bus answers the authentication and then Hello. `address` is the socket's path, or its
// abstract name after a NUL.
bool busAnswers(const QByteArray& address)
{
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    if (address.isEmpty() || std::size_t(address.size()) > sizeof socketAddress.sun_path)
        return false;
    std::memcpy(socketAddress.sun_path, address.constData(), std::size_t(address.size()));
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0)
        return true; // nothing said about the bus; the toolkit finds out itself
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(address.size()) +
                                  (address.startsWith('\0') ? 0 : 1));
    const auto sendAll = [peer](const QByteArray& bytes) {
        return send(peer, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) ==
               ssize_t(bytes.size());
    };
    bool answered = true; // a bus that cannot be reached fails at once in the toolkit too
    if (::connect(peer, reinterpret_cast<const sockaddr*>(&socketAddress), length) == 0 &&
        sendAll(QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(getuid()).toHex() +
                "\r\n")) {
        QByteArray line;
        char c = 0;
        while (!line.endsWith("\r\n") && line.size() < 512 && recv(peer, &c, 1, 0) == 1)
            line.append(c);
        answered = line.endsWith("\r\n");
        if (line.startsWith("OK ") && sendAll("BEGIN\r\n" + helloMessage()))
            answered = recv(peer, &c, 1, 0) == 1;
    }
    ::close(peer);
    return answered;
}

// The socket of the session bus that the toolkit would connect to, if it is a local one.
std::optional<QByteArray> sessionBusSocket()
{
    QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        const QByteArray bus = QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR")) + "/bus";
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ||
            !QFile::exists(QFile::decodeName(bus)))
            return std::nullopt;
        return bus;
    }
    // The first address of the list; keys and values are percent-escaped.
    address = address.split(';').value(0);
    if (!address.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray& pair : address.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        if (key == "path")
            return value;
        if (key == "abstract")
            return QByteArray(1, '\0') + value;
    }
    return std::nullopt;
}

QString value(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.lastIndexOf(option);
    return at > 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

} // namespace

std::optional<QString> silentDisplay(const QStringList& arguments)
{
    QString platforms = value(arguments, QStringLiteral("-platform"));
    if (platforms.isEmpty())
        platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty()) {
        if ((qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
             qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) &&
            waylandPluginInstalled())
            platforms = QStringLiteral("wayland;");
        platforms += QStringLiteral("xcb");
    }
    for (const QString& platform : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString plugin = platform.section(QLatin1Char(':'), 0, 0);
        QString named;
        Answer answer = Answer::No;
        if (plugin == QLatin1String("xcb")) {
            const QString option = value(arguments, QStringLiteral("-display"));
            const QString display = option.isEmpty() ? qEnvironmentVariable("DISPLAY") : option;
            if (display.isEmpty())
                continue;
            named = option.isEmpty() ? QStringLiteral("DISPLAY=") + printable(display)
                                     : QStringLiteral("-display ") + quoted(display);
            answer = within(answerLimit, [x = display.toLocal8Bit()] { return xServerAnswers(x); });
        } else if (plugin.startsWith(QLatin1String("wayland"))) {
            if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
                return std::nullopt; // a socket handed over by the compositor that started us
            const QString display = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                        ? QStringLiteral("wayland-0")
                                        : qEnvironmentVariable("WAYLAND_DISPLAY");
            QString path = display;
            if (!QDir::isAbsolutePath(path)) {
                if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
                    continue;
                path = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
            }
            named = QStringLiteral("WAYLAND_DISPLAY=") + printable(display);
            answer =
                within(answerLimit, [p = QFile::encodeName(path)] { return compositorAnswers(p); });
        } else {
            return std::nullopt;
        }
        if (answer == Answer::Silent)
            return QStringLiteral("no answer from %1 within %2 s")
                .arg(named)
                .arg(answerLimit.count());
        if (answer == Answer::Yes)
            return std::nullopt;
    }
    return std::nullopt;
}

bool sessionBusSilent()
{
    const auto bus = sessionBusSocket();
    return bus && within(answerLimit, [b = *bus] { return busAnswers(b); }) == Answer::Silent;
}

} // namespace ui
