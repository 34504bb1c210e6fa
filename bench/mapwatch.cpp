// SPDX-License-Identifier: MIT
// Starts a program and watches the X server, not the program, for the moment its top-level
// window is mapped; prints that time and the program's peak resident memory then and a while
// later, then ends the program.
//
//   mapwatch [-l LINGER_MS] [-w FILE] [-t TIMEOUT_S] -- PROGRAM [ARG...]
//
// -l  how long after the map to read the peak memory again (default 1000 ms)
// -w  after the map, wait until FILE holds a finished callgrind dump before ending the program
// -t  give up when nothing is mapped this long after the start (default 60 s)
//
// Prints one line: map_us=N hwm_map_kb=N hwm_later_kb=N
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long nowMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "mapwatch: %s\n", message);
    std::exit(1);
}

long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// A callgrind dump is complete once its closing totals line has been written out whole.
bool dumpFinished(const std::string& path)
{
    std::ifstream dump(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(dump)),
                           std::istreambuf_iterator<char>());
    if (text.empty() || text.back() != '\n')
        return false;
    const auto last = text.rfind('\n', text.size() - 2);
    return text.compare(last == std::string::npos ? 0 : last + 1, 7, "totals:") == 0;
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                         &std::free);
    if (!reply)
        fail("cannot intern an atom");
    return reply->atom;
}

bool ownedBy(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid)
{
    const auto cookie = xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                          &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return static_cast<pid_t>(value) == pid;
}

void endChild(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void usage()
{
    std::fprintf(stderr, "usage: mapwatch [-l LINGER_MS] [-w FILE] [-t TIMEOUT_S] -- PROGRAM "
                         "[ARG...]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char* argv[])
{
    long lingerMs = 1000;
    long timeoutS = 60;
    std::string waitFile;
    int opt = 0;
    while ((opt = getopt(argc, argv, "+l:w:t:")) != -1) {
        switch (opt) {
        case 'l':
            lingerMs = std::strtol(optarg, nullptr, 10);
            break;
        case 'w':
            waitFile = optarg;
            break;
        case 't':
            timeoutS = std::strtol(optarg, nullptr, 10);
            break;
        default:
            usage();
        }
    }
    if (optind >= argc)
        usage();

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the X server named by DISPLAY");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const auto select =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, select)) {
        std::free(error);
        fail("cannot watch the root window");
    }
    const int xfd = xcb_get_file_descriptor(connection);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);

    const long long start = nowMicroseconds();
    const pid_t pid = fork();
    if (pid < 0)
        fail("cannot fork");
    if (pid == 0) {
        execvp(argv[optind], argv + optind);
        std::perror(argv[optind]);
        _exit(127);
    }

    long long mapped = -1;
    while (mapped < 0) {
        if (nowMicroseconds() - start > timeoutS * 1000000) {
            endChild(pid);
            fail("no window was mapped in time");
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            fail("the program ended before mapping a window");
        pollfd pfd{xfd, POLLIN, 0};
        poll(&pfd, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && mapped < 0) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const long long at = nowMicroseconds();
                // Menus and tool tips are override-redirect; the main window is not.
                if (!map->override_redirect && ownedBy(connection, map->window, pidAtom, pid))
                    mapped = at;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            fail("lost the X server");
    }

    // Held still while its peak is read, so the figure belongs to the moment of the map.
    int status = 0;
    kill(pid, SIGSTOP);
    waitpid(pid, &status, WUNTRACED);
    const long hwmMapped = peakResidentKb(pid);
    kill(pid, SIGCONT);

    const long long lingerUntil = mapped + lingerMs * 1000;
    while (nowMicroseconds() < lingerUntil)
        usleep(static_cast<useconds_t>(std::min(lingerUntil - nowMicroseconds(), 10000LL)));
    const long hwmLater = peakResidentKb(pid);

    if (!waitFile.empty()) {
        while (!dumpFinished(waitFile)) {
            if (nowMicroseconds() - start > timeoutS * 1000000) {
                endChild(pid);
                fail("the callgrind dump did not come in time");
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                fail("the program ended before its callgrind dump");
            usleep(50000);
        }
    }
    endChild(pid);
    xcb_disconnect(connection);

    std::printf("map_us=%lld hwm_map_kb=%ld hwm_later_kb=%ld\n", mapped - start, hwmMapped,
                hwmLater);
    return 0;
}
