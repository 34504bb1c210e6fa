// SPDX-License-Identifier: MIT
#pragma once

#include "testsupport.h"

#include <QGuiApplication>
#include <QTest>

namespace testsupport {

// On Wayland the compositor decides which window is active: a program may only ask, and the
// headless weston the suites run on does not even offer that.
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
