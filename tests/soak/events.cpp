// SPDX-License-Identifier: MIT
#include "events.h"

#include <QStringList>

namespace soak {

namespace {

// Writes soak events as short text and reads them back, with lookups that map window and control
// positions onto the golden tables. toString puts names in place of positions, and parseEvent
// searches for those names to get the positions again, so a change of wording on one side needs
// the same change on the other. Sequences are joined and split at semicolons. These names stand in
// MenuItem order because their index is a menu event's arg.
constexpr const char* menuNames[] = {"New", "End", "TheGame"};

int zoneIndex(int w, const QString& name)
{
    const auto list = zones(w);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (name == QLatin1String(list[i].name))
            return int(i);
    }
    return -1;
}

} // namespace

// The order has to follow MenuItem: End is 1 and so gives mnuEnd.
const char* const menuActions[3] = {"mnuNew", "mnuEnd", "mnuGame"};

bool isFragment(int w)
{
    // A range test, so the five fragments must stay next to one another in Win.
    return w >= Fragment1 && w <= Fragment5;
}

const golden::Window& window(int w)
{
    // The index is not checked here: w must lie from 0 to WindowCount - 1, and -1 would become a
    // huge unsigned position.
    return golden::windows()[std::size_t(w)];
}

QString windowName(int w)
{
    return QString::fromLatin1(window(w).name);
}

std::span<const golden::Control> zones(int w)
{
    return window(w).controls;
}

QRect pixels(const golden::Control& zone)
{
    return zone.box.toPixels();
}

QString toString(const Event& e)
{
    // Looked up whatever the act, so even a Take or Menu event needs a valid window; the default
    // Tallix serves.
    const QString name = windowName(e.window);
    const QString at = QStringLiteral("%1,%2").arg(e.pos.x()).arg(e.pos.y());
    switch (e.act) {
    case Act::Take:
        return QStringLiteral("take %1").arg(e.arg);
    case Act::Menu:
        return QStringLiteral("menu %1").arg(QLatin1String(menuNames[e.arg]));
    case Act::Key:
        return QStringLiteral("key %1 F%2").arg(name).arg(e.arg);
    case Act::Press:
        return QStringLiteral("press %1 %2")
            .arg(name, QLatin1String(zones(e.window)[std::size_t(e.arg)].name));
    case Act::Click:
        return QStringLiteral("click %1 %2").arg(name, at);
    case Act::DoubleClick:
        return QStringLiteral("dblclick %1 %2").arg(name, at);
    case Act::Close:
        return QStringLiteral("close %1").arg(name);
    }
    return {};
}

QString toString(const std::vector<Event>& events)
{
    QStringList parts;
    for (const Event& e : events)
        parts.append(toString(e));
    return parts.join(QLatin1String("; "));
}

std::optional<Event> parseEvent(const QString& text)
{
    // Drops the blank that follows each semicolon in a printed sequence, and folds runs of blanks
    // so that words can be told by position.
    const QStringList w = text.simplified().split(QLatin1Char(' '));
    const auto window = [&](int i) {
        for (int n = 0; n < WindowCount; ++n) {
            if (w.size() > i && w[i] == windowName(n))
                return n;
        }
        return -1;
    };
    const auto point = [&](int i) -> std::optional<QPoint> {
        const QStringList xy = w.size() > i ? w[i].split(QLatin1Char(',')) : QStringList();
        bool okX = false;
        bool okY = false;
        if (xy.size() != 2)
            return std::nullopt;
        const QPoint p(xy[0].toInt(&okX), xy[1].toInt(&okY));
        return okX && okY ? std::optional(p) : std::nullopt;
    };
    if (w.size() == 2 && w[0] == QLatin1String("take")) {
        // A word that is no number gives 0, which the range check refuses just as it refuses 5.
        const int k = w[1].toInt();
        if (k >= 1 && k <= 4)
            return Event{Act::Take, Tallix, k};
    } else if (w.size() == 2 && w[0] == QLatin1String("menu")) {
        for (int i = 0; i < 3; ++i) {
            if (w[1] == QLatin1String(menuNames[i]))
                return Event{Act::Menu, Tallix, i};
        }
    } else if (w.size() == 3 && w[0] == QLatin1String("key") && window(1) >= 0 &&
               (w[2] == QLatin1String("F1") || w[2] == QLatin1String("F9"))) {
        return Event{Act::Key, window(1), w[2] == QLatin1String("F1") ? 1 : 9};
    } else if (w.size() == 3 && w[0] == QLatin1String("press") && window(1) >= 0) {
        const int zone = zoneIndex(window(1), w[2]);
        // Labels and text boxes cannot be pressed. The test for -1 comes first so that it never
        // reaches the index.
        if (zone >= 0 && zones(window(1))[std::size_t(zone)].kind == golden::Kind::Button)
            return Event{Act::Press, window(1), zone};
    } else if (w.size() == 3 &&
               (w[0] == QLatin1String("click") || w[0] == QLatin1String("dblclick")) &&
               window(1) >= 0 && point(2)) {
        return Event{w[0] == QLatin1String("click") ? Act::Click : Act::DoubleClick, window(1), 0,
                     *point(2)};
    } else if (w.size() == 2 && w[0] == QLatin1String("close") && window(1) >= 0) {
        return Event{Act::Close, window(1)};
    }
    return std::nullopt;
}

std::optional<std::vector<Event>> parseEvents(const QString& text)
{
    std::vector<Event> events;
    // Empty text gives an empty sequence and a closing semicolon adds no part, but a part of
    // blanks alone is kept and fails to parse.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto e = parseEvent(part);
        if (!e)
            return std::nullopt;
        events.push_back(*e);
    }
    return events;
}

} // namespace soak
