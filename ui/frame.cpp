// SPDX-License-Identifier: MIT
#include "ui/frame.h"

#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ui {

namespace {

// xcb hands each reply over as malloc'd memory that the caller must free. The deleter is a plain
// function pointer, so every construction has to pass `&std::free`.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 0 passed for only-if-exists makes the server create an unknown name, so NONE comes back only
// when the request itself fails. Each call waits for a round trip.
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
    // A property that is not set still gets a reply, with format 0, so the format test rejects it
    // too.
    if (!reply || reply->format != 32 || reply->value_len < count)
        return std::nullopt;
    // This points into the reply's own memory, so the values are copied out before the reply is
    // freed.
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + count);
}

// Margins seen on a window already mapped, for a manager that does not answer the request.
std::optional<QMargins> learned;

} // namespace

bool programPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<QMargins> frameExtents(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // No manager, no frame: the window is placed as it is.
    if (!cardinals(connection, root, atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                   1))
        return std::nullopt;

    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    // The manager answers at once if it answers at all; a round trip each try.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (const auto values = cardinals(connection, id, extents, XCB_ATOM_CARDINAL, 4)) {
            // left, right, top, bottom
            learned = QMargins(int((*values)[0]), int((*values)[2]), int((*values)[1]),
                               int((*values)[3]));
            return learned;
        }
        QThread::msleep(2);
    }
    return learned;
}

} // namespace ui
