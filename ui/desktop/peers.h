// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The toolkit waits without end for a display, compositor or session bus that accepts a client
// and then never speaks; these ask first, each in a thread of its own, and give up at a limit.
namespace ui {

// How long a display, compositor or session bus may take to answer a new client.
inline constexpr std::chrono::seconds answerLimit{5};

// Why the toolkit would wait for ever on the display or compositor it would open with
// `arguments`, e.g. "no answer from DISPLAY=:5 within 5 s"; nothing where it answers, refuses at
// once, or is not one of ours to ask. The platforms are tried in the toolkit's order; one that
// fails at once hands over to the next, as it does in the toolkit.
std::optional<QString> silentDisplay(const QStringList& arguments);

// Whether the local session bus the toolkit would connect to accepts and then stays silent for
// the limit. A bus at another kind of address is left to the toolkit.
bool sessionBusSilent();

} // namespace ui
