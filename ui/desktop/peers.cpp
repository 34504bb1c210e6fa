// SPDX-License-Identifier: MIT
#include "ui/desktop/peers.h"

#include "ui/commandline.h"

#include <QDir>
#include <QLibraryInfo>

#include <dbus/dbus.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ui {

namespace {

// Fails at once in libdbus, where an empty address would be looked for elsewhere.
constexpr const char* noBus = "unix:path=/dev/null";

using Say = std::function<void(const QByteArray&)>;

// A question asked in a child process, which says its answers a line each through a pipe.
struct Asking
{
    // -1 where no child runs: never asked, pipe or fork failed, or already reaped.
    pid_t pid = -1;
    int answers = -1;
    QByteArray said;
    bool ended = false;  // said all it had to
    bool silent = false; // still asking at the deadline, and killed

    // The closing newline leaves an empty last element: "answered\nowner\n" gives "answered",
    // "owner" and "".
    QByteArrayList lines() const { return said.split('\n'); }
    bool saidLine(const QByteArray& line) const { return lines().contains(line); }
};

// Forks, so that a library call that never returns can be ended by killing the child, and nothing
// it opened or changed stays in this process. It returns at once; hear collects the answers, and
// reap has to follow to close the pipe and take the child's exit status. Where the pipe or the
// fork fails, the result has no pid.
Asking ask(const std::function<void(const Say&)>& question)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(ends[0]);
        // Written unbuffered, line by line, so that what was said before a kill still reaches the
        // parent.
        question([fd = ends[1]](const QByteArray& line) {
            const QByteArray whole = line + '\n';
            if (write(fd, whole.constData(), std::size_t(whole.size())) < 0)
                _exit(1);
        });
        // Leaves without running the exit handlers and static destructors the child inherited from
        // the parent.
        _exit(0);
    }
    ::close(ends[1]);
    // With the parent's write end closed, the pipe ends as the child exits; otherwise read would
    // never return 0.
    if (pid < 0) {
        ::close(ends[0]);
        return {};
    }
    Asking asking;
    asking.pid = pid;
    asking.answers = ends[0];
    return asking;
}

// Reads the answers until every child has ended (or, with `firstLine`, said a line) or the
// deadline passed; a child still asking then is killed, so that nothing started here outlives
// the start-up.
void hear(std::vector<Asking*> askings, std::chrono::steady_clock::time_point deadline,
          bool firstLine = false)
{
    // Nothing more is wanted from this one. A newline is looked for, as a line may arrive in
    // pieces.
    const auto heard = [firstLine](const Asking* a) {
        return a->pid < 0 || a->ended || a->silent || (firstLine && a->said.contains('\n'));
    };
    // Done before the first poll too, since askPeers passes the display a second time, when it may
    // have ended.
    std::erase_if(askings, heard);
    while (!askings.empty()) {
        std::vector<pollfd> fds;
        fds.reserve(askings.size());
        for (const Asking* a : askings)
            fds.push_back({a->answers, POLLIN, 0});
        // Rounded up, so that 0.4 ms left is still waited for as 1 and not cut to 0. Worked out
        // anew each round, as all children share one deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A poll broken off by a signal leaves nothing to read and goes round again with the time
        // that is left.
        if (left.count() <= 0 || poll(fds.data(), fds.size(), int(left.count())) == 0)
            break;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            char buffer[512];
            // Not only POLLIN counts: a child's exit is reported as POLLHUP, unasked, and the read
            // then finds the rest or the end.
            if (!fds[i].revents)
                continue;
            const ssize_t got = read(askings[i]->answers, buffer, sizeof buffer);
            if (got > 0)
                askings[i]->said.append(buffer, got);
            askings[i]->ended = got == 0 || (got < 0 && errno != EINTR);
        }
        std::erase_if(askings, heard);
    }
    // Only those still asking at the deadline are left. They are killed but not waited for, so
    // that pid and said remain for the caller to judge by; reap does the rest.
    for (Asking* a : askings) {
        kill(a->pid, SIGKILL);
        a->silent = true;
    }
}

// May be called at any time and more than once, as the pid is cleared at the end. A child that has
// already exited keeps its pid until waitpid, so the kill cannot hit another process. What it said
// stays readable.
void reap(Asking& a)
{
    if (a.pid < 0)
        return;
    kill(a.pid, SIGKILL);
    ::close(a.answers);
    waitpid(a.pid, nullptr, 0);
    a.pid = -1;
}

// A bus at `address` answers the connection and Hello, as the toolkit connects to the
// accessibility bus.
void askBus(const QByteArray& address, const Say& say)
{
    // Nothing is freed here: this is the last step of each question, and the child exits after it.
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.constData(), &error);
    // A silent bus leaves both lines unsaid, and that is how askPeers knows it.
    say(bus && dbus_bus_register(bus, &error) ? "a11y answered" : "a11y failed");
}

// The session bus as libdbus finds it for the toolkit, then the accessibility bus it names.
void askSessionBus(const Say& say)
{
    // Without a display libdbus cannot launch a bus of its own, which would outlive the program.
    if (qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        unsetenv("DISPLAY");
    DBusError error;
    dbus_error_init(&error);
    // Sends Hello as well, so "answered" means that the bus replied and not merely that its socket
    // took the connection.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!bus) {
        // A bus that closes the connection while authenticating leaves Hello unanswered.
        const bool refused = dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) ||
                             dbus_error_has_name(&error, DBUS_ERROR_AUTH_FAILED) ||
                             dbus_error_has_name(&error, DBUS_ERROR_DISCONNECTED);
        say(dbus_error_has_name(&error, DBUS_ERROR_NOT_SUPPORTED) ? "launch"
            : refused                                             ? "refused"
                                                                  : "failed");
        return;
    }
    say("answered");
    // An address in AT_SPI_BUS_ADDRESS is asked in a child of its own, so the session bus need not
    // be asked for one.
    if (!qgetenv("AT_SPI_BUS_ADDRESS").isEmpty() ||
        !dbus_bus_name_has_owner(bus, "org.a11y.Bus", nullptr))
        return;
    // Said before the call that may block, so that an owner who never replies can be told from a
    // session without one.
    say("owner");
    DBusMessage* call =
        dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    dbus_message_set_auto_start(call, FALSE);
    // No limit of its own: one ending a moment before the asker's deadline would read as an
    // answer that said nothing, not as silence.
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call, DBUS_TIMEOUT_INFINITE, nullptr);
    const char* address = nullptr;
    if (reply &&
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) &&
        *address) {
        // Said before the bus is tried, so that the message can name it should it stay silent.
        say(QByteArray("a11y ") + address);
        askBus(address, say);
    }
}

// The X server's set-up, the screen asked for, and the accessibility bus on its root window.
void askXServer(const QByteArray& display, const Say& say)
{
    // libxcb writes a server's refusal to standard error; it is caught to be named.
    int caught[2];
    const int error = dup(STDERR_FILENO);
    // Non-blocking, because this process holds the write end too: where libxcb wrote nothing, the
    // read below would wait for ever.
    if (error < 0 || pipe2(caught, O_CLOEXEC | O_NONBLOCK) != 0)
        return say("failed " + QByteArray::number(errno));
    dup2(caught[1], STDERR_FILENO);
    int screen = 0;
    // xcb_connect returns an object even when it fails, so the reason is taken from errno: cleared
    // before the call and saved right after, before dup2 and read can change it.
    errno = 0;
    xcb_connection_t* x = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
    const int failure = errno;
    dup2(error, STDERR_FILENO);
    char reason[200];
    const ssize_t length = read(caught[0], reason, sizeof reason);
    const int closed = xcb_connection_has_error(x);
    // A display can answer and still lack the screen: ":0.1" on a server with one screen gives
    // screen 1, and 1 >= 1. The set-up is read only where the connection holds.
    if (closed == XCB_CONN_CLOSED_INVALID_SCREEN ||
        (!closed && (screen < 0 || screen >= xcb_setup_roots_length(xcb_get_setup(x)))))
        return say("screen");
    if (closed)
        return say(length > 0 ? "refused " + QByteArray(reason, length).simplified()
                              : "failed " + QByteArray::number(failure));
    // askPeers goes on at this line, while the child looks for the accessibility bus until the
    // second hearing.
    say("answered");
    if (!qgetenv("AT_SPI_BUS_ADDRESS").isEmpty())
        return;
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(x));
    // Screens vary in length within the set-up, so the one wanted is reached step by step.
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&roots);
    // The 1 asks for the atom only if it exists, so that asking does not create it on the server;
    // 10 is the length of the name.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, 10, "AT_SPI_BUS"), nullptr);
    if (!atom || atom->atom == XCB_NONE)
        return;
    // The length is counted in units of 32 bits, so 1024 allows for an address of 4096 bytes.
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        x, xcb_get_property(x, 0, roots.data->root, atom->atom, XCB_ATOM_STRING, 0, 1024), nullptr);
    if (property && xcb_get_property_value_length(property) > 0) {
        const QByteArray address(static_cast<const char*>(xcb_get_property_value(property)),
                                 xcb_get_property_value_length(property));
        say("a11y " + address);
        askBus(address, say);
    }
}

// libwayland-client is loaded here, in the child, and by Qt's Wayland plugin for itself: the game
// does not link it, so that on X11 neither it nor libffi behind it is loaded.
void askCompositor(const Say& say)
{
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        say("unloadable");
        return;
    }
    // decltype takes the function's type from the header without a reference the linker would have
    // to resolve.
    const auto connect =
        reinterpret_cast<decltype(&wl_display_connect)>(dlsym(library, "wl_display_connect"));
    const auto roundtrip =
        reinterpret_cast<decltype(&wl_display_roundtrip)>(dlsym(library, "wl_display_roundtrip"));
    // Null lets the library find the display from the environment. A connection can open on a
    // compositor that hangs; only the round trip waits for its reply.
    wl_display* wayland = connect && roundtrip ? connect(nullptr) : nullptr;
    say(wayland && roundtrip(wayland) >= 0 ? "answered" : "failed");
}

// The last occurrence counts. Index 0, the program itself, is no option, and one with nothing
// after it gives an empty string.
QString value(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.lastIndexOf(option);
    return at > 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

// Sets the deadline in askPeers and the seconds its messages name, so a change has to come before
// that call.
std::chrono::milliseconds limitInForce = answerLimit;

QString limitShown()
{
    return QString::number(double(limitInForce.count()) / 1000);
}

bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// Why the display named `named` cannot be opened; nothing where it answered.
std::optional<QString> displayFailure(const Asking& asked, const QString& named, bool x)
{
    // Only the first line is about the display; later ones concern the accessibility bus.
    const QByteArrayList lines = asked.lines();
    const QByteArray answer = lines.value(0);
    // Without the library the toolkit's plugin cannot load either, and says so in its own words.
    if (answer == "answered" || answer == "unloadable")
        return std::nullopt;
    if (asked.pid < 0)
        return QStringLiteral("cannot ask %1: %2")
            .arg(named, QString::fromLocal8Bit(strerror(errno)));
    if (asked.silent)
        return QStringLiteral("no answer from %1 within %2 s").arg(named, limitShown());
    if (answer.startsWith("refused "))
        return QStringLiteral("the X server at %1 refused the connection: %2")
            .arg(named, quoted(QString::fromLocal8Bit(answer.mid(8))));
    if (answer == "screen")
        return QStringLiteral("%1 names a screen that the X server there does not have").arg(named);
    // "failed 13" gives 13 after the seven characters cut off; the compositor's bare "failed"
    // gives 0. Where nobody listens, the plain message below says more than the system's text.
    const int failure = answer.mid(7).toInt();
    if (x && failure != 0 && failure != ENOENT && failure != ECONNREFUSED)
        return QStringLiteral("%1: %2").arg(named, QString::fromLocal8Bit(strerror(failure)));
    return x ? QStringLiteral("no X server answers at %1").arg(named)
             : QStringLiteral("no Wayland compositor answers at %1").arg(named);
}

} // namespace

void setAnswerLimit(std::chrono::milliseconds limit)
{
    limitInForce = limit;
}

// Asks all at once under one deadline, so that several silent peers cost the start-up one limit
// and not one each. The display is settled first, since without it the buses do not matter. A bus
// found wanting is then shut out through the environment, so this has to run before the toolkit
// reads those variables.
PeersAsked askPeers(const QStringList& arguments)
{
    PeersAsked result;
    const auto deadline = std::chrono::steady_clock::now() + limitInForce;
    Asking session = ask(askSessionBus);
    const QByteArray atSpi = qgetenv("AT_SPI_BUS_ADDRESS");
    Asking atSpiBus =
        atSpi.isEmpty() ? Asking{} : ask([&atSpi](const Say& say) { askBus(atSpi, say); });

    QString platforms = value(arguments, QStringLiteral("-platform"));
    if (platforms.isEmpty())
        platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    // With nothing chosen, a Wayland session with the plugin gives "wayland;xcb", anything else
    // "xcb".
    if (platforms.isEmpty()) {
        if ((qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
             qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) &&
            waylandPluginInstalled())
            platforms = QStringLiteral("wayland;");
        platforms += QStringLiteral("xcb");
    }
    QStringList failures;
    Asking display;
    QString a11yNamed;
    // False where the display is not judged here; failures gathered before that are then not
    // reported.
    bool ours = true;
    for (const QString& platform : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString plugin = platform.section(QLatin1Char(':'), 0, 0).toLower();
        const bool x = plugin == QLatin1String("xcb");
        QString named;
        if (x) {
            const QByteArray option = value(arguments, QStringLiteral("-display")).toLocal8Bit();
            const QByteArray name = option.isEmpty() ? qgetenv("DISPLAY") : option;
            if (name.isEmpty()) {
                failures << QStringLiteral("DISPLAY is not set");
                continue;
            }
            named = option.isEmpty()
                        ? QStringLiteral("DISPLAY=") + printable(name)
                        : QStringLiteral("-display ") + quoted(QString::fromLocal8Bit(name));
            display = ask([name = option](const Say& say) { askXServer(name, say); });
        } else if (plugin.startsWith(QLatin1String("wayland"))) {
            if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
                ours = false; // a socket handed over by the compositor that started us
                break;
            }
            named = QStringLiteral("WAYLAND_DISPLAY=") + printable(qgetenv("WAYLAND_DISPLAY"));
            display = ask(askCompositor);
        } else {
            ours = false;
            break;
        }
        hear({&display}, deadline, true);
        const auto failure = displayFailure(display, named, x);
        // A silent display has used up the deadline, so no further platform is tried and it alone
        // is reported.
        if (failure && display.silent) {
            failures = QStringList{*failure};
            break;
        }
        if (!failure) {
            failures.clear();
            // Only an X server can name a bus, on its root window; the name stays empty otherwise,
            // and the last loop passes the display over.
            if (x)
                a11yNamed = QStringLiteral("AT_SPI_BUS");
            break;
        }
        failures << *failure;
        // Reaped before the next platform takes its place in `display`; one that answered is left
        // to go on.
        reap(display);
    }
    if (ours && !failures.isEmpty()) {
        if (qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty() &&
            failures == QStringList{QStringLiteral("DISPLAY is not set")})
            failures = QStringList{QStringLiteral("DISPLAY and WAYLAND_DISPLAY are not set")};
        result.noDisplay = failures.join(QStringLiteral("; "));
        // The outcome is settled, so questions still open are cut short.
        for (Asking* a : {&session, &atSpiBus, &display})
            reap(*a);
        return result;
    }

    // The same deadline again: this waits only for what the display left of it.
    hear({&session, &atSpiBus, &display}, deadline);
    const QString limit = limitShown();
    bool busOff = false;
    const QByteArray sessionAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString sessionNamed = sessionAddress.isEmpty()
                                     ? QStringLiteral("XDG_RUNTIME_DIR/bus")
                                     : "DBUS_SESSION_BUS_ADDRESS=" + printable(sessionAddress);
    // Silence before "answered" is the session bus's own; after it, the accessibility bus is at
    // fault, which the loop below judges.
    if (session.silent && !session.saidLine("answered")) {
        result.busesLeftOut << QStringLiteral("the session bus does not answer (%1) within %2 s; "
                                              "going on without it, out of reach of screen readers")
                                   .arg(sessionNamed, limit);
        busOff = true;
    } else if (session.saidLine("refused")) {
        result.busesLeftOut << QStringLiteral("the session bus (%1) refused the connection; going "
                                              "on without it, out of reach of screen readers")
                                   .arg(sessionNamed);
        busOff = true;
    }
    // No session bus was found and none may be launched: switched off without a message, as
    // nothing failed to answer.
    busOff = busOff || session.saidLine("launch");
    // An accessibility bus named but silent: the toolkit's bridge is kept off every bus.
    for (const auto& [asked, name] :
         {std::pair{&atSpiBus, QStringLiteral("AT_SPI_BUS_ADDRESS")},
          std::pair{&session, QStringLiteral("org.a11y.Bus")}, std::pair{&display, a11yNamed}}) {
        const QByteArrayList lines = asked->lines();
        const auto named = std::find_if(lines.begin(), lines.end(),
                                        [](const QByteArray& l) { return l.startsWith("a11y "); });
        const bool silent =
            asked->silent && !asked->saidLine("a11y answered") && !asked->saidLine("a11y failed");
        // The owner of org.a11y.Bus, asked where the bus is, never said.
        const bool ownerSilent = asked == &session && named == lines.end() && session.silent &&
                                 session.saidLine("owner");
        // Passed over are a child that ended or gave a verdict on its bus, one killed before it
        // named any, and a display other than X. atSpiBus never names its bus, since the address
        // is known here.
        if (!ownerSilent && (!silent || (asked != &atSpiBus && named == lines.end()) ||
                             (asked == &display && name.isEmpty())))
            continue;
        // mid(5) takes off "a11y " and leaves the address.
        const QString where =
            ownerSilent
                ? QStringLiteral("org.a11y.Bus on the session bus")
                : name + QLatin1Char('=') + printable(asked == &atSpiBus ? atSpi : named->mid(5));
        result.busesLeftOut << QStringLiteral(
                                   "the accessibility bus does not answer (%1) within %2 s; "
                                   "going on without it, out of reach of screen readers")
                                   .arg(where, limit);
        // Left in place, it would still lead the toolkit to an accessibility bus whatever the
        // session bus address says.
        unsetenv("AT_SPI_BUS_ADDRESS");
        busOff = true;
        // One silent bus is enough to shut out all of them, so the rest need no message.
        break;
    }
    if (busOff)
        setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
    for (Asking* a : {&session, &atSpiBus, &display})
        reap(*a);
    return result;
}

} // namespace ui
