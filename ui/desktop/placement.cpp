// SPDX-License-Identifier: MIT
#include "ui/desktop/placement.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace ui {

namespace {

// How long the first show of a window waits, at most, for a window manager to say what frame it
// will add. A manager that supports the request sets the window's property as it reads the
// request, so a round trip or two finds it; one that has not after this is taken to frame as it
// framed the windows already mapped, and the window is centred again once it is framed.
constexpr int frameAnswerTries = 50;
constexpr std::chrono::milliseconds frameAnswerPause{2};

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property, if it has at least `count` of them.
std::optional<std::vector<uint32_t>> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                               xcb_atom_t property, xcb_atom_t type, uint32_t count)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->value_len < count)
        return std::nullopt;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + count);
}

xcb_connection_t* connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

bool supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root,
                                                atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                                                0, 4096),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return std::find(atoms, atoms + reply->value_len, feature) != atoms + reply->value_len;
}

// A frame at an absurd scale (QT_SCALE_FACTOR=0 or nan puts windows at INT_MIN) is none at all.
std::optional<QMargins> plausibleFrame(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    for (const qint64 side : {left, top, right, bottom}) {
        if (side < 0 || side > QWIDGETSIZE_MAX)
            return std::nullopt;
    }
    return QMargins(int(left), int(top), int(right), int(bottom));
}

// The frame around a window as the toolkit last saw it; nothing while it has seen none.
std::optional<QMargins> frameSeen(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    if (frame == client)
        return std::nullopt;
    return plausibleFrame(qint64(client.left()) - frame.left(), qint64(client.top()) - frame.top(),
                          qint64(frame.right()) - client.right(),
                          qint64(frame.bottom()) - client.bottom());
}

// The frame of a window of ours that is mapped already: the manager frames them all alike.
std::optional<QMargins> frameOfAMappedWindow()
{
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowType() == Qt::Window) {
            if (const auto frame = frameSeen(*top))
                return frame;
        }
    }
    return std::nullopt;
}

// Where a window's frame of `outer` size goes on a screen's available area: centred, but
// with its top-left corner inside the area, so that a window larger than the area keeps its
// title bar on the screen (the rest hangs off right and bottom, as on any desktop).
QPoint framePosition(QSize outer, const QRect& available)
{
    const QPoint centred =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, outer, available).topLeft();
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

// Whether a hidden window would show its title bar where the screens now are.
bool titleBarOnScreen(const QWidget& window)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&window](const QScreen* screen) {
        return screen->availableGeometry().contains(window.frameGeometry().topLeft());
    });
}

} // namespace

QScreen* openingScreen(const QWidget* from)
{
    if (from)
        return from->screen();
    if (QScreen* pointed = QGuiApplication::screenAt(QCursor::pos()))
        return pointed;
    return QGuiApplication::primaryScreen();
}

bool programPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool windowManagerRuns()
{
    xcb_connection_t* x = connection();
    return x &&
           cardinals(x, rootWindow(x), atom(x, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
}

std::optional<QMargins> frameExtents(QWidget& window)
{
    if (!windowManagerRuns())
        return std::nullopt;
    xcb_connection_t* x = connection();
    const xcb_window_t root = rootWindow(x);
    const xcb_atom_t request = atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    if (!supports(x, root, request))
        return frameOfAMappedWindow(); // KWin, for one, does not answer

    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = atom(x, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(x, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);
    for (int attempt = 0; attempt < frameAnswerTries; ++attempt) {
        if (const auto values = cardinals(x, id, extents, XCB_ATOM_CARDINAL, 4)) {
            // left, right, top, bottom, in the server's pixels; the window's are scaled
            const double ratio = window.devicePixelRatioF();
            if (!(ratio > 0 && std::isfinite(ratio)))
                return std::nullopt;
            const auto scaled = [ratio](uint32_t pixels) { return std::llround(pixels / ratio); };
            return plausibleFrame(scaled((*values)[0]), scaled((*values)[2]), scaled((*values)[1]),
                                  scaled((*values)[3]));
        }
        QThread::msleep(static_cast<unsigned long>(frameAnswerPause.count()));
    }
    return frameOfAMappedWindow();
}

void Centring::beforeFirstShow(QWidget& window, QScreen* screen)
{
    screen_ = screen;
    centre(window, frameExtents(window));
}

void Centring::beforeShowAgain(QWidget& window, QScreen* screen)
{
    if (!titleBarOnScreen(window)) {
        screen_ = screen;
        const auto seen = frameSeen(window);
        centre(window, seen ? seen : frameExtents(window));
    }
}

void Centring::event(QWidget& window, const QEvent& event)
{
    if ((event.type() == QEvent::Paint || event.type() == QEvent::Move) && againOnceFramed_) {
        if (const auto frame = frameSeen(window)) {
            againOnceFramed_ = false;
            centre(window, frame);
        }
    }
}

void Centring::centre(QWidget& window, std::optional<QMargins> frame)
{
    if (!programPlacesWindows())
        return;
    const QMargins margins = frame.value_or(QMargins());
    const QScreen* screen = screen_ ? screen_.data() : QGuiApplication::primaryScreen();
    const QPoint outer = framePosition(window.size().grownBy(margins), screen->availableGeometry());
    if (!window.testAttribute(Qt::WA_WState_Created)) {
        window.move(outer); // a window not yet created is placed by its frame
    } else {
        // A created window is placed by its client area, less the frame the toolkit knows of.
        const QMargins known = frameSeen(window).value_or(QMargins());
        window.move(outer + QPoint(margins.left() - known.left(), margins.top() - known.top()));
    }
    againOnceFramed_ = !frame && windowManagerRuns();
}

} // namespace ui
