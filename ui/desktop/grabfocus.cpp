// SPDX-License-Identifier: MIT
#include "ui/desktop/grabfocus.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace ui {

namespace {

// Installs one application-wide native event filter that swallows X11 focus events whose mode
// marks the start or end of a grab, returning true to stop them there and false to let everything
// else reach Qt.
class GrabFocusFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event another client sent with SendEvent; masked off, such events
        // are judged by their type too.
        const auto type = event->response_type & ~0x80;
        if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT)
            return false;
        // A focus out event has the same layout.
        const auto mode = static_cast<const xcb_focus_in_event_t*>(message)->mode;
        return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
    }
};

} // namespace

void ignoreGrabFocusChanges()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static GrabFocusFilter filter;
    [[maybe_unused]] static const bool installed =
        (QCoreApplication::instance()->installNativeEventFilter(&filter), true);
}

} // namespace ui
