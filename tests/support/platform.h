// SPDX-License-Identifier: MIT
#pragma once

#include "testsupport.h"

#include <QGuiApplication>
#include <QTest>

namespace testsupport {

// On Wayland the compositor alone decides which window is active: a program cannot ask.
inline bool programActivatesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace testsupport

// Makes a window the active one for a test of the keyboard, or skips the test where only the
// compositor can.
#define ACTIVATE_OR_SKIP(window)                                                                   \
    do {                                                                                           \
        if (!testsupport::programActivatesWindows())                                               \
            QSKIP("the compositor decides which window is active");                                \
        QVERIFY(testsupport::activate(window));                                                    \
    } while (false)
