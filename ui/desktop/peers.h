// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The toolkit waits without end for a display, compositor or bus that accepts a client and then
// never speaks. These ask first, through the libraries the toolkit will use (libxcb,
// libwayland-client, libdbus), each question in a child process that is killed at the limit.
// With ui/application.cpp this is longer than the hand-written probes it replaced (about 640
// lines against 520): the children, their pipes, the accessibility buses and the toolkit's own
// failures named at start-up take the difference.
namespace ui {

// How long a display, compositor or bus may take to answer a new client: a slow remote display
// gets through, a silent one is given up.
inline constexpr std::chrono::seconds answerLimit{20};

// Another limit for the askings that follow, so that a test need not wait answerLimit for
// silence.
void setAnswerLimit(std::chrono::milliseconds limit);

struct PeersAsked
{
    std::optional<QString> noDisplay; // why no display can be opened; the toolkit is not started
    QStringList busesLeftOut;         // a line for each bus found silent and switched off
};

// Asks the display or compositor the toolkit would open with `arguments`, in the toolkit's order
// of platforms (a platform not ours to ask ends the asking), and the session and accessibility
// buses. A silent bus, and one libdbus would have to launch, is switched off for the toolkit
// with an address that fails at once.
PeersAsked askPeers(const QStringList& arguments);

} // namespace ui
