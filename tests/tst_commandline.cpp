// SPDX-License-Identifier: MIT
// The installed program's command line, run as a user runs it where there is no display: over
// ssh, from cron, in a container. Every case runs the built executable with DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM unset unless the case sets them.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dbus/dbus.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server-core.h>
#include <wayland-server-protocol.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The displays this run holds, by their lock files, which go with it.
struct HeldDisplays
{
    QStringList locks;
    ~HeldDisplays()
    {
        for (const QString& lock : locks)
            QFile::remove(lock);
    }
} heldDisplays;

// An X display number that no server holds, so that connecting to it fails at once. The other
// suites' private servers pick their own display (Xvfb -displayfd), and a server picks only one
// that has a TCP port, 6000 + n below 65536: none takes this one while a case runs. Its lock file,
// made here, keeps it from this suite's other runs side by side, as from an X server.
QString freeDisplay()
{
    constexpr int abovePicked = 65536 - 6000;
    for (int n = abovePicked; n < abovePicked + 200; ++n) {
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(n);
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        QFile held(lock);
        if (!held.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        held.write(QByteArray::number(QCoreApplication::applicationPid()).rightJustified(10) +
                   '\n');
        heldDisplays.locks << lock;
        return QStringLiteral(":%1").arg(n);
    }
    return QStringLiteral(":%1").arg(abovePicked + 199);
}

QProcessEnvironment withoutDisplay(const QStringList& settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    for (const QString& setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    return environment;
}

// A private X server, which picks a free display itself and names it on standard output once it
// accepts clients; the display, or nothing where it did not start within 10 s.
QString startXvfb(QProcess& server)
{
    server.start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"});
    const QDeadlineTimer deadline(10000);
    while (!server.canReadLine() && server.waitForReadyRead(int(deadline.remainingTime())))
        ;
    const QByteArray number = server.readLine().trimmed();
    return number.isEmpty() ? QString() : ":" + QString::fromLatin1(number);
}

// A session bus of the suite's own at `path`; its address, or nothing where it did not start
// within 10 s.
QString startBus(QProcess& daemon, const QString& path)
{
    daemon.start(QStringLiteral("dbus-daemon"),
                 {"--session", "--nofork", "--nopidfile", "--print-address=1",
                  "--address=unix:path=" + path});
    const QDeadlineTimer deadline(10000);
    while (!daemon.canReadLine() && daemon.waitForReadyRead(int(deadline.remainingTime())))
        ;
    return QString::fromLocal8Bit(daemon.readLine().trimmed());
}

// A socket listening at `path`, whatever bytes it holds, that accepts no client: one that
// connects waits without end. -1 where it cannot be made.
int listeningAt(const QByteArray& path)
{
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof where.sun_path)
        return -1;
    std::memcpy(where.sun_path, path.constData(), std::size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket >= 0 && bind(socket, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
        listen(socket, 16) == 0)
        return socket;
    if (socket >= 0)
        ::close(socket);
    return -1;
}

// A compositor made with libwayland-server, in a thread of its own so that it answers while a
// case blocks: it answers each client's first round trip and then drops the client or, with
// `Drop::later`, drops at once every client after the first.
class DroppingCompositor
{
public:
    enum class Drop { afterRoundTrip, later };

    DroppingCompositor(const QByteArray& path, Drop drop) : drop_(drop)
    {
        display_ = wl_display_create();
        const int socket = listeningAt(path);
        if (!display_ || socket < 0 || wl_display_add_socket_fd(display_, socket) != 0) {
            if (socket >= 0)
                ::close(socket);
            return;
        }
        // Enough for the toolkit to go on past the first round trip: a compositor and a shell.
        for (const auto& [interface, version] :
             {std::pair{&wl_compositor_interface, 4}, std::pair{&wl_shell_interface, 1}})
            wl_global_create(display_, interface, version, const_cast<wl_interface*>(interface),
                             &DroppingCompositor::bound);
        created_.notify = &DroppingCompositor::created;
        wl_display_add_client_created_listener(display_, &created_);
        logger_ = wl_display_add_protocol_logger(display_, &DroppingCompositor::logged, this);
        stop_ = eventfd(0, EFD_CLOEXEC);
        wl_event_loop_add_fd(
            wl_display_get_event_loop(display_), stop_, WL_EVENT_READABLE,
            [](int, uint32_t, void* self) {
                static_cast<DroppingCompositor*>(self)->running_ = false;
                return 0;
            },
            this);
        thread_ = std::thread([this] { run(); });
    }
    ~DroppingCompositor()
    {
        if (thread_.joinable()) {
            const uint64_t one = 1;
            if (write(stop_, &one, sizeof one) == sizeof one)
                thread_.join();
            else
                thread_.detach();
        }
        if (logger_)
            wl_protocol_logger_destroy(logger_);
        if (display_)
            wl_display_destroy(display_);
        if (stop_ >= 0)
            ::close(stop_);
    }
    DroppingCompositor(const DroppingCompositor&) = delete;
    DroppingCompositor& operator=(const DroppingCompositor&) = delete;

    bool listening() const { return thread_.joinable(); }

private:
    // Nothing bound is ever asked anything: the client is dropped first.
    static void bound(wl_client* client, void* interface, uint32_t version, uint32_t id)
    {
        wl_resource_create(client, static_cast<const wl_interface*>(interface), int(version), id);
    }
    static void created(wl_listener* listener, void* client)
    {
        DroppingCompositor* self = wl_container_of(listener, self, created_);
        if (self->drop_ == Drop::later && self->clients_++ > 0)
            self->dropped_.push_back(static_cast<wl_client*>(client));
    }
    static void logged(void* data, wl_protocol_logger_type type,
                       const wl_protocol_logger_message* message)
    {
        auto* self = static_cast<DroppingCompositor*>(data);
        // The answer to wl_display.sync, which ends a round trip.
        if (self->drop_ == Drop::afterRoundTrip && type == WL_PROTOCOL_LOGGER_EVENT &&
            std::strcmp(message->message->name, "done") == 0)
            self->dropped_.push_back(wl_resource_get_client(message->resource));
    }
    void run()
    {
        while (running_) {
            wl_event_loop_dispatch(wl_display_get_event_loop(display_), -1);
            wl_display_flush_clients(display_);
            // Those still connected; one may have left already.
            std::vector<wl_client*> leaving;
            wl_client* client = nullptr;
            wl_client_for_each(client, wl_display_get_client_list(display_))
            {
                if (std::find(dropped_.begin(), dropped_.end(), client) != dropped_.end())
                    leaving.push_back(client);
            }
            dropped_.clear();
            for (wl_client* gone : leaving)
                wl_client_destroy(gone);
        }
    }

    Drop drop_;
    wl_display* display_ = nullptr;
    wl_listener created_{};
    wl_protocol_logger* logger_ = nullptr;
    int stop_ = -1;
    bool running_ = true;
    int clients_ = 0;
    std::vector<wl_client*> dropped_;
    std::thread thread_;
};

// An owner of org.a11y.Bus that, asked where the accessibility bus is, names `address`; it
// answers from a thread of its own.
class A11yOwner
{
public:
    bool start(const QString& session, const QByteArray& address)
    {
        address_ = address;
        DBusError error;
        dbus_error_init(&error);
        bus_ = dbus_connection_open_private(qPrintable(session), &error);
        if (!bus_ || !dbus_bus_register(bus_, &error) ||
            dbus_bus_request_name(bus_, "org.a11y.Bus", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER ||
            !dbus_connection_add_filter(bus_, &A11yOwner::answer, this, nullptr)) {
            dbus_error_free(&error);
            return false;
        }
        thread_ = std::thread([this] {
            while (!stop_ && dbus_connection_read_write_dispatch(bus_, 100))
                ;
        });
        return true;
    }
    ~A11yOwner()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (bus_) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
        }
    }

private:
    static DBusHandlerResult answer(DBusConnection* bus, DBusMessage* message, void* data)
    {
        if (!dbus_message_is_method_call(message, "org.a11y.Bus", "GetAddress"))
            return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        const char* address = static_cast<A11yOwner*>(data)->address_.constData();
        DBusMessage* reply = dbus_message_new_method_return(message);
        dbus_message_append_args(reply, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID);
        dbus_connection_send(bus, reply, nullptr);
        dbus_message_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }

    QByteArray address_;
    DBusConnection* bus_ = nullptr;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// Names `address` as the accessibility bus on the root window of the X server at `display`, as
// a desktop session does.
bool nameA11yBusOnRoot(const QString& display, const QByteArray& address)
{
    xcb_connection_t* x = xcb_connect(qPrintable(display), nullptr);
    bool named = false;
    if (!xcb_connection_has_error(x)) {
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, 10, "AT_SPI_BUS"), nullptr);
        if (atom) {
            xcb_change_property(x, XCB_PROP_MODE_REPLACE,
                                xcb_setup_roots_iterator(xcb_get_setup(x)).data->root, atom->atom,
                                XCB_ATOM_STRING, 8, uint32_t(address.size()), address.constData());
            std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
            named = !xcb_connection_has_error(x);
            std::free(atom);
        }
    }
    xcb_disconnect(x);
    return named;
}

// An X server reached over a slow link: each client is put through to the server at `target`
// only after `delay`.
class SlowLink : public QObject
{
public:
    SlowLink(const QString& display, std::chrono::milliseconds wait)
        : target(QStringLiteral("/tmp/.X11-unix/X") + display.mid(1)), delay(wait)
    {
        connect(&server, &QLocalServer::newConnection, this, &SlowLink::accept);
    }
    bool listen(const QString& display)
    {
        return server.listen(QStringLiteral("/tmp/.X11-unix/X") + display.mid(1));
    }

private:
    void accept()
    {
        while (QLocalSocket* client = server.nextPendingConnection())
            QTimer::singleShot(delay, client, [this, client] { putThrough(client); });
    }
    void putThrough(QLocalSocket* client)
    {
        auto* x = new QLocalSocket(client);
        const auto forward = [client, x] {
            if (x->state() == QLocalSocket::ConnectedState)
                x->write(client->readAll());
        };
        connect(x, &QLocalSocket::connected, client, forward);
        connect(client, &QLocalSocket::readyRead, x, forward);
        connect(x, &QLocalSocket::readyRead, client, [client, x] { client->write(x->readAll()); });
        connect(client, &QLocalSocket::disconnected, x, &QLocalSocket::disconnectFromServer);
        connect(x, &QLocalSocket::disconnected, client, &QLocalSocket::disconnectFromServer);
        x->connectToServer(target);
    }

    QLocalServer server;
    QString target;
    std::chrono::milliseconds delay;
};

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("status");
        // Plain text put in this column has to be escaped first, as the version rows do, or the
        // dots in a version number would match any character. An empty pattern demands empty
        // output.
        QTest::addColumn<QString>("output"); // a pattern for the whole of standard output
        QTest::addColumn<QString>("error");  // the whole of standard error

        // The .* parts may run over line ends, because answers() lets a dot match a newline.
        // Further options can therefore stand between --version and -platform without changing
        // this pattern.
        const QString usage = QStringLiteral(
            "Usage: tallix \\[options\\]\nTallix with Orvane!, a matchstick game\\.\n\n"
            "Options:\n  -h, --help .*\n  -v, --version .*\n.*-platform.*");
        const QString version = QStringLiteral("tallix %1\n").arg(TALLIX_VERSION);
        const QString display = freeDisplay();
        const QString noDisplay = QStringLiteral(
            "tallix: cannot open a display (DISPLAY and WAYLAND_DISPLAY are not set)\n");

        // The help and version rows set no display and still expect status 0 with nothing on
        // standard error, so the program has to answer them before it tries to open one.
        QTest::newRow("--help") << QStringList{"--help"} << QStringList{} << 0 << usage
                                << QString();
        QTest::newRow("-h") << QStringList{"-h"} << QStringList{} << 0 << usage << QString();
        QTest::newRow("--version") << QStringList{"--version"} << QStringList{} << 0
                                   << QRegularExpression::escape(version) << QString();
        QTest::newRow("-v") << QStringList{"-v"} << QStringList{} << 0
                            << QRegularExpression::escape(version) << QString();
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unknown option '--frobnicate'; try 'tallix --help'\n");
        QTest::newRow("unknown single-dash option")
            << QStringList{"-x"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unknown option '-x'; try 'tallix --help'\n");
        // The known toolkit flag is passed over and the refusal names the second argument, quoted
        // whole with its =3.
        QTest::newRow("unknown option after a good one")
            << QStringList{"-reverse", "--frobnicate=3"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unknown option '--frobnicate=3'; try 'tallix --help'\n");
        QTest::newRow("positional argument")
            << QStringList{"savegame"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unexpected argument 'savegame'; try 'tallix --help'\n");
        // After -- even -v is a plain argument, so it is refused and no version is printed.
        QTest::newRow("argument after --")
            << QStringList{"--", "-v"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unexpected argument '-v'; try 'tallix --help'\n");
        // A stray argument outweighs --help: the status is 1 and standard output stays empty.
        QTest::newRow("arguments after --help")
            << QStringList{"--help", "extra"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unexpected argument 'extra'; try 'tallix --help'\n");
        // This row and the next two cover the ways a toolkit option can be malformed. They have no
        // display either, so the message expected here also shows that the arguments are checked
        // before the display.
        QTest::newRow("toolkit option with an empty value")
            << QStringList{"--platform="} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: empty value after '--platform='; try 'tallix --help'\n");
        QTest::newRow("value after a toolkit flag")
            << QStringList{"--reverse=yes"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unexpected value after '--reverse'; try 'tallix --help'\n");
        QTest::newRow("toolkit option without its value")
            << QStringList{"-style"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: missing value after '-style'; try 'tallix --help'\n");

        QTest::newRow("no display")
            << QStringList{} << QStringList{} << 1 << QString() << noDisplay;
        QTest::newRow("no display, X11 asked for")
            << QStringList{"-platform", "xcb"} << QStringList{} << 1 << QString() << noDisplay;
        // No socket exists for this number, so the connection is refused at once and this case
        // does not run into the 5 s wait that silentDisplay() tests.
        QTest::newRow("a display with no server")
            << QStringList{} << QStringList{"DISPLAY=" + display} << 1 << QString()
            << QStringLiteral("tallix: cannot open a display (no X server answers at DISPLAY=%1)\n")
                   .arg(display);
        // Both the display and the plugin are unusable here, and the message has to be the one
        // about the plugin.
        QTest::newRow("no usable platform plugin")
            << QStringList{} << QStringList{"DISPLAY=" + display, "QT_QPA_PLATFORM=nosuch"} << 1
            << QString()
            << QStringLiteral("tallix: cannot open a display (no Qt platform plugin \"nosuch\")\n");
        // The toolkit's own options pass the parser and reach the toolkit, in either form.
        const QString noSuch =
            QStringLiteral("tallix: cannot open a display (no Qt platform plugin \"nosuch\")\n");
        // QT_QPA_PLATFORM is unset in these rows, so the name "nosuch" in the message can only
        // have come through the command line.
        QTest::newRow("toolkit options")
            << QStringList{"-style", "Fusion", "-reverse", "-platform", "nosuch"}
            << QStringList{"DISPLAY=" + display} << 1 << QString() << noSuch;
        QTest::newRow("toolkit option, --name value")
            << QStringList{"--platform", "nosuch"} << QStringList{"DISPLAY=" + display} << 1
            << QString() << noSuch;
        QTest::newRow("toolkit option, --name=value")
            << QStringList{"--style=windows", "--platform=nosuch"}
            << QStringList{"DISPLAY=" + display} << 1 << QString() << noSuch;
        QTest::newRow("toolkit option, -name=value")
            << QStringList{"-platform=nosuch"} << QStringList{"DISPLAY=" + display} << 1
            << QString() << noSuch;
        // If the first value won, the program would start on the offscreen platform and keep
        // running until answers() gave up on it.
        QTest::newRow("the last of two values")
            << QStringList{"-platform=offscreen", "--platform", "nosuch"}
            << QStringList{"DISPLAY=" + display} << 1 << QString() << noSuch;
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QProcess tallix;
        tallix.setProcessEnvironment(withoutDisplay(environment));
        tallix.start(QStringLiteral(TALLIX_BINARY), arguments);
        // A program that could not be started at all fails here as well, since waitForFinished()
        // returns false for it too.
        QVERIFY2(tallix.waitForFinished(30000), "the program did not end");
        // An exit code means something only after a normal exit, so a crash is ruled out before
        // the code is compared.
        QCOMPARE(tallix.exitStatus(), QProcess::NormalExit);
        const QString printed = QString::fromLocal8Bit(tallix.readAllStandardOutput());
        const QString error = QString::fromLocal8Bit(tallix.readAllStandardError());
        // Standard error is compared before standard output and the status, so that a failing case
        // reports the program's own explanation first.
        QTEST(error, "error");
        QFETCH(QString, output);
        // Anchoring makes the pattern cover the whole output, so a stray line before or after the
        // expected text fails the case.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(output),
                                       QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(whole.match(printed).hasMatch(), qPrintable(printed));
        QTEST(tallix.exitCode(), "status");
    }

    // An argument is shown in one short printable line, whatever it holds.
    void refusalsArePrintable_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("shown");

        const QString sixty(60, QLatin1Char('x'));
        QTest::newRow("plain") << QStringLiteral("savegame") << QStringLiteral("'savegame'");
        // Characters with a customary letter escape are shown by it, here \e and \a. Other control
        // characters take two hex digits, as \x7f and \x01 do below.
        QTest::newRow("terminal title sequence")
            << QStringLiteral("\x1b]0;title\x07") << QStringLiteral("'\\e]0;title\\a'");
        QTest::newRow("newline") << QStringLiteral("a\nb") << QStringLiteral("'a\\nb'");
        QTest::newRow("carriage return, tab, backspace, delete")
            << QStringLiteral("a\r\t\b\x7f") << QStringLiteral("'a\\r\\t\\b\\x7f'");
        QTest::newRow("other control characters")
            << QStringLiteral("\x01\x1f") << QStringLiteral("'\\x01\\x1f'");
        // The character is built apart from the text because a hex escape in a literal takes every
        // hex digit that follows: "\x9b2J" would be read as the character 0x9b2 and a J.
        QTest::newRow("C1 control (CSI)")
            << QString(QChar(0x9b)) + QStringLiteral("2J") << QStringLiteral("'\\x9b2J'");
        // Code points above 0xff are shown in braces, which mark where the number ends; without
        // them the c, b and a that follow would read as more hex digits.
        QTest::newRow("bidirectional override")
            << QString(QChar(0x202e)) + QStringLiteral("cba") << QStringLiteral("'\\u{202e}cba'");
        QTest::newRow("line separator") << QString(QChar(0x2028)) << QStringLiteral("'\\u{2028}'");
        // Both the quote and the backslash are escaped, so the closing quote cannot be mistaken
        // for part of the argument.
        QTest::newRow("quote and backslash")
            << QStringLiteral("it's\\") << QStringLiteral("'it\\'s\\\\'");
        // Printable characters stay as they are. The last one takes two UTF-16 units and has to
        // come out as one character.
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("caf\u00e9 \U0001f3b2") << QStringLiteral("'caf\u00e9 \U0001f3b2'");
        QTest::newRow("sixty characters, whole") << sixty << "'" + sixty + "'";
        // Sixty characters is the limit between the quotes: a longer text keeps 57 and gains three
        // dots, which makes 60 again.
        QTest::newRow("sixty-one characters, cut")
            << sixty + QLatin1Char('y') << "'" + sixty.left(57) + "...'";
        // Linux limits a single argument to 128 KB, so this one, at 102400 bytes, can still be
        // passed to the program.
        QTest::newRow("100 KB") << QString(100 * 1024, QLatin1Char('z'))
                                << "'" + QString(57, QLatin1Char('z')) + "...'";
        // Each newline is shown as two characters, so the text would take 56 + 8 = 64 and has to
        // be cut. A 57th character would be half of an escape, so the cut falls at 56 and the
        // result is 59 long.
        QTest::newRow("escapes are not cut in two")
            << QString(56, QLatin1Char('x')) + QStringLiteral("\n\n\n\n")
            << "'" + QString(56, QLatin1Char('x')) + "...'";
        // Half a surrogate pair has no UTF-8 form, so the replacement character U+FFFD appears in
        // its place.
        QTest::newRow("an unpaired surrogate")
            << QString(QChar(0xd800)) + QStringLiteral("x") << QStringLiteral("'\ufffdx'");
    }
    void refusalsArePrintable()
    {
        QFETCH(QString, argument);
        QProcess tallix;
        // There is no display here, yet the refusal expected is about the argument, which has to
        // be checked first.
        tallix.setProcessEnvironment(withoutDisplay({}));
        tallix.start(QStringLiteral(TALLIX_BINARY), {argument});
        QVERIFY2(tallix.waitForFinished(30000), "the program did not end");
        QCOMPARE(tallix.exitCode(), 1);
        QCOMPARE(tallix.readAllStandardOutput(), QByteArray());
        const QString error = QString::fromUtf8(tallix.readAllStandardError());
        QFETCH(QString, shown);
        QCOMPARE(
            error,
            QStringLiteral("tallix: unexpected argument %1; try 'tallix --help'\n").arg(shown));
        // The message ends in one newline of its own; a second would mean that the argument had
        // broken the line.
        QCOMPARE(error.count(QLatin1Char('\n')), 1);
        // The closing newline is dropped because it is not printable itself. The check goes by
        // whole code points, since half of a surrogate pair would fail it.
        for (const char32_t c : error.chopped(1).toUcs4())
            QVERIFY2(QChar::isPrint(c), qPrintable(error));
    }

    // Peers that misbehave, made here: each case's program is started at once in
    // hostilePeers_data, so that the silent ones cost one limit in all, and its row waits for
    // it. The silent ones are given a short limit, and the game's own is seen in
    // silenceAtTheGamesLimit.
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY(empty.isValid());
        QVERIFY(compositorFolder.isValid());
        QDir().mkpath(QStringLiteral("/tmp/.X11-unix"));
        silentX = freeDisplay();
        QVERIFY(silent.listen(QStringLiteral("/tmp/.X11-unix/X") + silentX.mid(1)));
        QVERIFY(silentCompositor.listen(folder.filePath(QStringLiteral("wayland-silent"))));
        QVERIFY(silentBus.listen(folder.filePath(QStringLiteral("bus"))));
        // An X server that refuses every client, as one does without the right authorisation.
        refusingX = freeDisplay();
        QVERIFY(refusing.listen(QStringLiteral("/tmp/.X11-unix/X") + refusingX.mid(1)));
        connect(&refusing, &QLocalServer::newConnection, this, [this] {
            QLocalSocket* client = refusing.nextPendingConnection();
            const QByteArray reason("No protocol specified");
            QByteArray reply(8, '\0');
            reply[1] = char(reason.size());
            reply[2] = 11;
            reply[6] = char((reason.size() + 3) / 4);
            client->write(reply + reason + QByteArray(-reason.size() & 3, '\0'));
            client->flush();
        });
        xvfb = startXvfb(xServer);
        QVERIFY2(!xvfb.isEmpty(), "Xvfb did not start");
        slowX = freeDisplay();
        slowLink = std::make_unique<SlowLink>(xvfb, std::chrono::seconds(6));
        QVERIFY(slowLink->listen(slowX));
        // org.a11y.Bus owned by a client that never reads: asked where the accessibility bus
        // is, it never says.
        a11ySession = startBus(a11yDaemon, folder.filePath(QStringLiteral("a11y-session")));
        QVERIFY2(!a11ySession.isEmpty(), "dbus-daemon did not start");
        DBusError error;
        dbus_error_init(&error);
        silentA11yOwner = dbus_connection_open_private(qPrintable(a11ySession), &error);
        QVERIFY(silentA11yOwner && dbus_bus_register(silentA11yOwner, &error));
        QCOMPARE(dbus_bus_request_name(silentA11yOwner, "org.a11y.Bus", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                       &error),
                 DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER);
        // Compositors that drop the toolkit's connection, once its probe has been answered.
        for (const auto& [name, drop] :
             {std::pair{"wayland-dropping-after", DroppingCompositor::Drop::afterRoundTrip},
              std::pair{"wayland-dropping-later", DroppingCompositor::Drop::later}}) {
            compositors.push_back(std::make_unique<DroppingCompositor>(
                QFile::encodeName(compositorFolder.filePath(QString::fromLatin1(name))), drop));
            QVERIFY(compositors.back()->listening());
        }
        // Silent peers at paths that are not UTF-8.
        const QByteArray raw = QFile::encodeName(compositorFolder.path());
        rawPaths = {raw + "/wayland-\xc3\xa9-\xff-\xc3", raw + "/run-\xfe",
                    raw + "/run-\xfe/wayland-0"};
        QVERIFY(mkdir(rawPaths[1].constData(), 0700) == 0);
        for (const QByteArray& path : {rawPaths[0], rawPaths[2]}) {
            rawSockets.push_back(listeningAt(path));
            QVERIFY(rawSockets.back() >= 0);
        }
        // An X server whose root window names the silent bus as the accessibility bus.
        a11yXvfb = startXvfb(a11yXServer);
        QVERIFY2(!a11yXvfb.isEmpty(), "Xvfb did not start");
        QVERIFY(nameA11yBusOnRoot(a11yXvfb, "unix:path=" + QFile::encodeName(silentBusPath())));
        // org.a11y.Bus owned by a client that names the silent bus.
        namingSession = startBus(namingDaemon, folder.filePath(QStringLiteral("naming-session")));
        QVERIFY2(!namingSession.isEmpty(), "dbus-daemon did not start");
        QVERIFY(
            namingOwner.start(namingSession, "unix:path=" + QFile::encodeName(silentBusPath())));
        // A session bus that lets no user in: it closes each connection as it authenticates.
        QFile config(folder.filePath(QStringLiteral("refusing.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<busconfig><listen>unix:path=" +
                     QFile::encodeName(folder.filePath(QStringLiteral("refusing"))) +
                     "</listen><policy context=\"default\"><deny user=\"*\"/></policy>"
                     "</busconfig>\n");
        config.close();
        refusingDaemon.start(
            QStringLiteral("dbus-daemon"),
            {"--config-file=" + config.fileName(), "--nofork", "--nopidfile", "--print-address=1"});
        QVERIFY2(refusingDaemon.waitForReadyRead(10000), "dbus-daemon did not start");
    }

    void cleanupTestCase()
    {
        if (silentA11yOwner) {
            dbus_connection_close(silentA11yOwner);
            dbus_connection_unref(silentA11yOwner);
        }
        for (QProcess* server :
             {&xServer, &a11yDaemon, &a11yXServer, &namingDaemon, &refusingDaemon}) {
            server->kill();
            server->waitForFinished();
        }
        compositors.clear();
        for (const int socket : rawSockets)
            ::close(socket);
        // QTemporaryDir would not find these by their names as text.
        for (auto path = rawPaths.crbegin(); path != rawPaths.crend(); ++path)
            ::remove(path->constData());
    }

    void hostilePeers_data()
    {
        QTest::addColumn<QString>("name");
        cases = hostiles();
        for (const Hostile& hostile : cases) {
            auto* program = new QProcess(this);
            const QProcessEnvironment environment = withoutDisplay(hostile.environment);
            if (hostile.raw.isEmpty()) {
                program->setProcessEnvironment(environment);
            } else {
                // Bytes that QProcessEnvironment would read as text.
                QByteArrayList settings;
                for (const QString& setting : environment.toStringList())
                    settings << setting.toLocal8Bit();
                settings << hostile.raw;
                program->setChildProcessModifier([settings] {
                    clearenv();
                    for (const QByteArray& setting : settings)
                        putenv(const_cast<char*>(setting.constData()));
                });
            }
            program->start(
                QStringLiteral(TALLIX_PROBE),
                QStringList{QStringLiteral("--answer-limit=%1").arg(shortLimit.count())} +
                    hostile.arguments);
            started.insert(hostile.name, program);
        }
        for (const Hostile& hostile : cases)
            QTest::newRow(qPrintable(hostile.name)) << hostile.name;
    }
    void hostilePeers()
    {
        QFETCH(QString, name);
        const auto found = std::find_if(cases.begin(), cases.end(),
                                        [&](const Hostile& h) { return h.name == name; });
        QProcess* program = started.value(name);
        // Bounded: the limit, with room for a loaded machine.
        QVERIFY2(QTest::qWaitFor([&] { return program->state() == QProcess::NotRunning; }, 40000),
                 "the program still waits");
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromLocal8Bit(program->readAllStandardError()), found->error);
        QCOMPARE(QString::fromLocal8Bit(program->readAllStandardOutput()).trimmed(), found->output);
        QCOMPARE(program->exitCode(), found->output.isEmpty() ? 1 : 0);
    }

    // A compositor that answers the start-up's question and then drops the toolkit: the
    // toolkit's words on it reach standard error, and the game ends. The game itself, as the
    // toolkit may find the connection broken only once its windows are under way.
    void droppedByTheCompositor_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("words"); // a pattern for a line of them, as Qt 6.4 to 6.11 say
        QTest::newRow("once its round trip is answered")
            << QStringLiteral("wayland-dropping-after")
            << QStringLiteral("The Wayland connection (broke|experienced a fatal error).*");
        // Where Qt does not see the broken connection first, what it did not find.
        QTest::newRow("as it connects")
            << QStringLiteral("wayland-dropping-later")
            << QStringLiteral("(The Wayland connection |Failed to create wl_display|qt\\.qpa\\."
                              "wayland: ).*");
    }
    void droppedByTheCompositor()
    {
        QFETCH(QString, display);
        QProcess tallix;
        tallix.setProcessEnvironment(
            withoutDisplay({"XDG_RUNTIME_DIR=" + compositorFolder.path(),
                            "WAYLAND_DISPLAY=" + display, "QT_QPA_PLATFORM=wayland"}));
        tallix.start(QStringLiteral(TALLIX_BINARY), {});
        QVERIFY2(tallix.waitForFinished(30000), "the program did not end");
        const QString error = QString::fromLocal8Bit(tallix.readAllStandardError());
        const QByteArray output = tallix.readAllStandardOutput();
        const bool failed = tallix.exitStatus() != QProcess::NormalExit || tallix.exitCode() != 0;
        const QString ended =
            QStringLiteral("%1, %2, standard output '%3'")
                .arg(error,
                     tallix.exitStatus() == QProcess::NormalExit
                         ? QStringLiteral("status %1").arg(tallix.exitCode())
                         : QStringLiteral("ended by signal %1").arg(tallix.exitCode()),
                     QString::fromLocal8Bit(output));
        QVERIFY2(output.isEmpty() && failed, qPrintable(ended));
        QFETCH(QString, words);
        const QRegularExpression toolkitsWords(QRegularExpression::anchoredPattern(words));
        const QStringList lines = error.split(QLatin1Char('\n'));
#if QT_VERSION >= QT_VERSION_CHECK(6, 11, 0)
        QEXPECT_FAIL("once its round trip is answered",
                     "Qt 6.11's Wayland client ends by SIGSEGV before it says the connection broke",
                     Abort);
#endif
        QVERIFY2(
            std::any_of(lines.begin(), lines.end(),
                        [&](const QString& line) { return toolkitsWords.match(line).hasMatch(); }),
            qPrintable(ended));
    }

    // A display that answers after 6 s, as a slow remote one, past the limit of old: the
    // start-up waits for it, at the game's own limit.
    void slowDisplayGetsThrough()
    {
        QProcess probe;
        probe.setProcessEnvironment(
            withoutDisplay({"DISPLAY=" + slowX, "XDG_RUNTIME_DIR=" + empty.path()}));
        probe.start(QStringLiteral(TALLIX_PROBE), {});
        // Its connection and the toolkit's each wait 6 s.
        QVERIFY2(QTest::qWaitFor([&] { return probe.state() == QProcess::NotRunning; }, 40000),
                 "the probe still waits");
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.readAllStandardError(), QByteArray());
        QCOMPARE(QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed(),
                 QStringLiteral("xcb fusion ltr no bus"));
        QCOMPARE(probe.exitCode(), 0);
    }

    // The game itself, against a display that never answers, gives up at its own limit. Its
    // clock runs ten times as fast (libfaketime speeds up the clocks and the waits alike), so
    // that the 20 s limit passes in 2 s.
    void silenceAtTheGamesLimit()
    {
        QProcess tallix;
        QProcessEnvironment environment = withoutDisplay({"DISPLAY=" + silentX});
        // AddressSanitizer wants to be the first library loaded; libfaketime comes before it.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":verify_asan_link_order=0"));
        tallix.setProcessEnvironment(environment);
        QElapsedTimer waited;
        waited.start();
        tallix.start(
            QStringLiteral(TALLIX_FAKETIME),
            {QStringLiteral("-f"), QStringLiteral("+0 x10"), QStringLiteral(TALLIX_BINARY)});
        QVERIFY2(tallix.waitForFinished(20000), "the program still waits");
        // Not given up before the limit: 20 s of its clock are at least 1.5 s of ours.
        QVERIFY2(waited.elapsed() >= 1500, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(tallix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromLocal8Bit(tallix.readAllStandardError()),
                 QStringLiteral("tallix: cannot open a display (no answer from DISPLAY=%1 within "
                                "20 s)\n")
                     .arg(silentX));
        QCOMPARE(tallix.readAllStandardOutput(), QByteArray());
        QCOMPARE(tallix.exitCode(), 1);
    }

    // What fails inside the toolkit is named in its words, and ends the start-up.
    void toolkitFailures_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("noThreads");
        QTest::addColumn<QString>("error"); // the whole of standard error

        // The plugin found, and a library it needs missing, as one that cannot be mapped is.
        QFile plugin(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                     QStringLiteral("/platforms/libqoffscreen.so"));
        QVERIFY(plugin.open(QIODevice::ReadOnly));
        QByteArray bytes = plugin.readAll();
        QCOMPARE(bytes.count(QByteArrayView("libQt6Gui.so.6\0", 15)), 1);
        bytes.replace(QByteArray("libQt6Gui.so.6\0", 15), QByteArray("libQt6Gux.so.6\0", 15));
        QDir(folder.path()).mkpath(QStringLiteral("plugins/platforms"));
        QFile broken(folder.filePath(QStringLiteral("plugins/platforms/libqoffscreen.so")));
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write(bytes) == bytes.size());
        broken.close();
        QTest::newRow("a platform plugin that cannot be loaded")
            << QStringList{"QT_PLUGIN_PATH=" + folder.filePath(QStringLiteral("plugins")),
                           "QT_QPA_PLATFORM=offscreen"}
            << false
            << QStringLiteral("tallix: cannot open a display (the Qt platform plugin "
                              "\"offscreen\" could not be loaded: libQt6Gux.so.6: cannot open "
                              "shared object file: No such file or directory)\n");
        // A libwayland-client that cannot be loaded: the start-up leaves the toolkit's Wayland
        // plugin, which needs it too, to say so.
        QFile unloadable(folder.filePath(QStringLiteral("libs/libwayland-client.so.0")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("libs")) &&
                unloadable.open(QIODevice::WriteOnly));
        unloadable.close();
        QTest::newRow("libwayland-client that cannot be loaded")
            << QStringList{"LD_LIBRARY_PATH=" + folder.filePath(QStringLiteral("libs")),
                           "XDG_RUNTIME_DIR=" + compositorFolder.path(),
                           "WAYLAND_DISPLAY=wayland-silent", "QT_QPA_PLATFORM=wayland"}
            << false
            << QStringLiteral("tallix: cannot open a display (the Qt platform plugin "
                              "\"wayland\" could not be loaded: %1: file too short)\n")
                   .arg(unloadable.fileName());
        // Each thread's stack as large as the address space, as no memory is left for one.
        QTest::newRow("no thread can start")
            << QStringList{"DISPLAY=" + xvfb, "XDG_RUNTIME_DIR=" + empty.path()} << true
            << QStringLiteral("QThread::start: Thread creation error (Resource temporarily "
                              "unavailable)\ntallix: cannot go on: the toolkit could not start a "
                              "thread\n");
    }
    void toolkitFailures()
    {
        QFETCH(QStringList, environment);
        QFETCH(bool, noThreads);
        QProcess probe;
        probe.setProcessEnvironment(withoutDisplay(environment));
        if (noThreads) {
            probe.setChildProcessModifier([] {
                rlimit stack{};
                getrlimit(RLIMIT_STACK, &stack);
                stack.rlim_cur = std::min<rlim_t>(rlim_t(1) << 47, stack.rlim_max);
                setrlimit(RLIMIT_STACK, &stack);
            });
        }
        probe.start(QStringLiteral(TALLIX_PROBE), {});
        QVERIFY2(probe.waitForFinished(30000), "the probe did not end");
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QTEST(QString::fromLocal8Bit(probe.readAllStandardError()), "error");
        QCOMPARE(probe.readAllStandardOutput(), QByteArray());
        QCOMPARE(probe.exitCode(), 1);
    }

    // What the toolkit's options do, in either form, and the style chosen.
    void optionsTakeEffect_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("effect"); // platform, style, layout direction

        QTest::newRow("nothing asked") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"}
                                       << QStringLiteral("offscreen fusion ltr");
        QTest::newRow("-platform name") << QStringList{"-platform", "offscreen"} << QStringList{}
                                        << QStringLiteral("offscreen fusion ltr");
        QTest::newRow("--platform=name") << QStringList{"--platform=offscreen"} << QStringList{}
                                         << QStringLiteral("offscreen fusion ltr");
        QTest::newRow("-style name") << QStringList{"-platform", "offscreen", "-style", "Windows"}
                                     << QStringList{} << QStringLiteral("offscreen windows ltr");
        QTest::newRow("--style=name") << QStringList{"-platform=offscreen", "--style=windows"}
                                      << QStringList{} << QStringLiteral("offscreen windows ltr");
        QTest::newRow("QT_STYLE_OVERRIDE")
            << QStringList{"-platform", "offscreen"} << QStringList{"QT_STYLE_OVERRIDE=windows"}
            << QStringLiteral("offscreen windows ltr");
        QTest::newRow("-style before QT_STYLE_OVERRIDE")
            << QStringList{"-platform", "offscreen", "--style", "fusion"}
            << QStringList{"QT_STYLE_OVERRIDE=windows"} << QStringLiteral("offscreen fusion ltr");
        QTest::newRow("a style the toolkit has not")
            << QStringList{"-platform", "offscreen", "-style", "nosuch"} << QStringList{}
            << QStringLiteral("offscreen fusion ltr");
        QTest::newRow("--reverse") << QStringList{"--platform", "offscreen", "--reverse"}
                                   << QStringList{} << QStringLiteral("offscreen fusion rtl");
    }
    void optionsTakeEffect()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QProcess probe;
        probe.setProcessEnvironment(withoutDisplay(environment));
        probe.start(QStringLiteral(TALLIX_PROBE), arguments);
        QVERIFY2(probe.waitForFinished(30000), "the probe did not end");
        QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());
        QTEST(QString::fromLocal8Bit(probe.readAllStandardOutput()).section(QLatin1Char(' '), 0, 2),
              "effect");
    }

    // With a platform that needs no display, the toolkit's options start the game as usual.
    void toolkitOptionsStartTheGame()
    {
        QProcess tallix;
        tallix.setProcessEnvironment(withoutDisplay({}));
        tallix.start(QStringLiteral(TALLIX_BINARY),
                     {"-platform", "offscreen", "-style", "Fusion", "-reverse"});
        QVERIFY(tallix.waitForStarted());
        // The wait is meant to run out: a program still running after 1.5 s counts as started. If
        // it ends sooner, its standard error is shown as the reason.
        QVERIFY2(!tallix.waitForFinished(1500),
                 qPrintable(QString::fromLocal8Bit(tallix.readAllStandardError())));
        tallix.kill();
        tallix.waitForFinished();
    }

private:
    // Far beyond what a peer that answers takes on a loaded machine.
    static constexpr std::chrono::milliseconds shortLimit{3000};
    struct Hostile
    {
        QString name;
        QStringList environment;
        QString error;  // the whole of standard error
        QString output; // the probe's line; none where the start-up gives up
        QStringList arguments = {};
        QByteArrayList raw = {}; // settings of bytes that are not text
    };
    QString silentBusPath() const
    {
        return folder.filePath(QStringLiteral("bus"));
    }
    std::vector<Hostile> hostiles() const
    {
        const QString runtime = "XDG_RUNTIME_DIR=" + folder.path();
        const QString noRuntimeBus = "XDG_RUNTIME_DIR=" + empty.path();
        const QString bus = "unix:path=" + silentBusPath();
        const QString refusingBus = "unix:path=" + folder.filePath(QStringLiteral("refusing"));
        const QString noDisplay =
            QStringLiteral("tallix: cannot open a display (no answer from %1 within 3 s)\n");
        const QString busSilent = QStringLiteral(
            "tallix: the session bus does not answer (%1) within 3 s; going on without it, out "
            "of reach of screen readers\n");
        const QString a11ySilent = QStringLiteral(
            "tallix: the accessibility bus does not answer (%1) within 3 s; going on without it, "
            "out of reach of screen readers\n");
        const QByteArray rawRuntime = QFile::encodeName(compositorFolder.path());
        const QString wayland = QStringLiteral("QT_QPA_PLATFORM=wayland");
        const QString offscreen = QStringLiteral("offscreen fusion ltr no bus");
        const QString noScreen = QStringLiteral(
            "tallix: cannot open a display (%1 names a screen that the X server there does not "
            "have)\n");
        // A value is shown cut beyond 60 characters.
        const auto cut = [](const QString& value) {
            return value.size() > 60 ? value.left(57) + "..." : value;
        };
        return {
            {"silent X server", {"DISPLAY=" + silentX}, noDisplay.arg("DISPLAY=" + silentX), {}},
            {"silent X server, platform named XCB",
             {"DISPLAY=" + silentX, "QT_QPA_PLATFORM=XCB"},
             noDisplay.arg("DISPLAY=" + silentX),
             {}},
            {"silent X server, -platform Xcb",
             {"DISPLAY=" + silentX},
             noDisplay.arg("DISPLAY=" + silentX),
             {},
             {"-platform", "Xcb"}},
            // The toolkit would take the screen number unchecked, and crash.
            {"screen -1", {"DISPLAY=" + xvfb + ".-1"}, noScreen.arg("DISPLAY=" + xvfb + ".-1"), {}},
            {"screen 4294967295",
             {"DISPLAY=" + xvfb + ".4294967295"},
             noScreen.arg("DISPLAY=" + xvfb + ".4294967295"),
             {}},
            {"screen 4 of one",
             {"DISPLAY=" + xvfb + ".4"},
             noScreen.arg("DISPLAY=" + xvfb + ".4"),
             {}},
            {"screen 4 of one, -display",
             {"DISPLAY=" + silentX},
             noScreen.arg("-display '" + xvfb + ".4'"),
             {},
             {"-display", xvfb + ".4"}},
            {"silent compositor",
             {runtime, "WAYLAND_DISPLAY=wayland-silent", "QT_QPA_PLATFORM=wayland"},
             noDisplay.arg("WAYLAND_DISPLAY=wayland-silent"),
             {}},
            {"X server refusing the authorisation",
             {"DISPLAY=" + refusingX},
             QStringLiteral("tallix: cannot open a display (the X server at DISPLAY=%1 refused "
                            "the connection: 'No protocol specified')\n")
                 .arg(refusingX),
             {}},
            {"silent session bus at XDG_RUNTIME_DIR/bus",
             {runtime, "QT_QPA_PLATFORM=offscreen"},
             busSilent.arg("XDG_RUNTIME_DIR/bus"),
             offscreen},
            {"silent session bus named",
             {"DBUS_SESSION_BUS_ADDRESS=" + bus, noRuntimeBus, "QT_QPA_PLATFORM=offscreen"},
             busSilent.arg("DBUS_SESSION_BUS_ADDRESS=" + bus),
             offscreen},
            {"silent session bus second in a list",
             {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent;" + bus, noRuntimeBus,
              "QT_QPA_PLATFORM=offscreen"},
             busSilent.arg("DBUS_SESSION_BUS_ADDRESS=" + cut("unix:path=/nonexistent;" + bus)),
             offscreen},
            {"silent accessibility bus",
             {"AT_SPI_BUS_ADDRESS=" + bus, noRuntimeBus, "QT_QPA_PLATFORM=offscreen"},
             a11ySilent.arg("AT_SPI_BUS_ADDRESS=" + bus),
             offscreen},
            // The toolkit's bridge would wait on it at every call.
            {"org.a11y.Bus silent on the session bus",
             {"DISPLAY=" + xvfb, "DBUS_SESSION_BUS_ADDRESS=" + a11ySession, noRuntimeBus},
             a11ySilent.arg("org.a11y.Bus on the session bus"),
             QStringLiteral("xcb fusion ltr no bus")},
            {"AT_SPI_BUS on the root window naming a silent bus",
             {"DISPLAY=" + a11yXvfb, noRuntimeBus},
             a11ySilent.arg("AT_SPI_BUS=" + bus),
             QStringLiteral("xcb fusion ltr no bus")},
            {"org.a11y.Bus naming a silent bus",
             {"DISPLAY=" + xvfb, "DBUS_SESSION_BUS_ADDRESS=" + namingSession, noRuntimeBus},
             a11ySilent.arg("org.a11y.Bus=" + bus),
             QStringLiteral("xcb fusion ltr no bus")},
            {"session bus refusing the authorisation",
             {"DISPLAY=" + xvfb, "DBUS_SESSION_BUS_ADDRESS=" + refusingBus, noRuntimeBus},
             QStringLiteral("tallix: the session bus (DBUS_SESSION_BUS_ADDRESS=%1) refused the "
                            "connection; going on without it, out of reach of screen readers\n")
                 .arg(refusingBus),
             QStringLiteral("xcb fusion ltr no bus")},
            // A byte that is not part of a UTF-8 character shown escaped, one that is as it is.
            {"WAYLAND_DISPLAY not UTF-8",
             {wayland},
             noDisplay.arg(QStringLiteral("WAYLAND_DISPLAY=wayland-\u00e9-\\xff-\\xc3")),
             {},
             {},
             {"XDG_RUNTIME_DIR=" + rawRuntime, "WAYLAND_DISPLAY=wayland-\xc3\xa9-\xff-\xc3"}},
            {"XDG_RUNTIME_DIR not UTF-8",
             {"WAYLAND_DISPLAY=wayland-0", wayland},
             noDisplay.arg("WAYLAND_DISPLAY=wayland-0"),
             {},
             {},
             {"XDG_RUNTIME_DIR=" + rawRuntime + "/run-\xfe"}},
            // libxcb finds no socket by a name it cannot read.
            {"DISPLAY not UTF-8",
             {noRuntimeBus},
             QStringLiteral(
                 "tallix: cannot open a display (no X server answers at DISPLAY=%1\\xff)\n")
                 .arg(silentX),
             {},
             {},
             {(QStringLiteral("DISPLAY=") + silentX).toLatin1() + "\xff"}},
            // libdbus would launch a bus of its own, which would outlive the game.
            {"no session bus to be found",
             {noRuntimeBus, "DISPLAY=" + refusingX, "QT_QPA_PLATFORM=offscreen"},
             {},
             offscreen},
        };
    }

    QTemporaryDir folder;
    QLocalServer silent, silentCompositor, silentBus, refusing;
    QString silentX, refusingX, slowX;
    QProcess xServer;
    QString xvfb;
    std::unique_ptr<SlowLink> slowLink;
    QProcess a11yDaemon;
    QString a11ySession;
    DBusConnection* silentA11yOwner = nullptr;
    QTemporaryDir empty;            // a runtime folder without a bus
    QTemporaryDir compositorFolder; // a runtime folder with compositors, and no bus
    std::vector<std::unique_ptr<DroppingCompositor>> compositors;
    QByteArrayList rawPaths;
    std::vector<int> rawSockets;
    QProcess a11yXServer;
    QString a11yXvfb;
    QProcess namingDaemon;
    QString namingSession;
    A11yOwner namingOwner;
    QProcess refusingDaemon;
    std::vector<Hostile> cases;
    QHash<QString, QProcess*> started;
};

// The main without a GUI creates only a QCoreApplication, so the suite itself needs no display and
// can run in the same places as the cases it describes.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
