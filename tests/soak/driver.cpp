// SPDX-License-Identifier: MIT
#include "driver.h"

#include "shrink.h"
#include "ui/controls.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace soak {

namespace {

using testsupport::Box;
using testsupport::Game;

// ---------------------------------------------------------------------------------------------
// The player.

struct Candidate
{
    // Relative to the sum of all the weights in the list, not a percentage.
    int weight;
    Event event;
};

// 0 to n - 1; by plain remainder, so that a seed plays the same with any standard library.
int roll(std::mt19937& rng, std::size_t n)
{
    // n must not be 0, as the remainder would be undefined.
    return int(rng() % n);
}

// The offsets run from 0 to one less than the size, so the point stays inside a rectangle that is
// not empty. The braces fix the order of the two draws, x before y, which a repeatable seed
// depends on.
QPoint pointIn(const QRect& r, std::mt19937& rng)
{
    return {r.left() + roll(rng, std::size_t(r.width())),
            r.top() + roll(rng, std::size_t(r.height()))};
}

// A point on a control of the window, or on its free area, each as likely.
QPoint somewhere(int w, std::mt19937& rng)
{
    const auto list = zones(w);
    // The one extra choice stands for the free area: with four zones the roll gives 0 to 4, and 4
    // means none of them.
    const auto choice = std::size_t(roll(rng, list.size() + 1));
    if (choice < list.size())
        return pointIn(pixels(list[choice]), rng);
    const QRect client({0, 0}, window(w).client.toPixels());
    // Draws again until the point misses every zone, so the loop ends only for a window that has
    // some free area.
    for (;;) {
        const QPoint p = pointIn(client, rng);
        if (Model::zoneAt(w, p) < 0)
            return p;
    }
}

// Closing fragments 2 to 5 or the main window ends most games: rarer than the others.
int closeWeight(int w)
{
    return w == Fragment1 || w == PlayAgain || w == Rules ? 6 : 2;
}

// ---------------------------------------------------------------------------------------------
// The real program beside the model.

QString join(const QStringList& list)
{
    return QLatin1Char('[') + list.join(QLatin1String(", ")) + QLatin1Char(']');
}

QString join(const QList<Box>& boxes)
{
    // Line breaks in a box's text are written as a visible \n, so that the report of a mismatch
    // stays on one line.
    QStringList parts;
    for (const Box& b : boxes)
        parts.append(
            QStringLiteral("\"%1\": \"%2\"")
                .arg(b.title, QString(b.text).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
    return join(parts);
}

QString join(const std::array<bool, 4>& enabled)
{
    QStringList parts;
    for (bool e : enabled)
        parts.append(e ? QStringLiteral("on") : QStringLiteral("off"));
    return join(parts);
}

// Lists the names in the order of the window numbers. The comparisons with the game's lists are
// sensitive to order, so those must come in the same order.
QStringList names(const std::array<bool, WindowCount>& set)
{
    QStringList list;
    for (int w = 0; w < WindowCount; ++w) {
        if (set[std::size_t(w)])
            list.append(windowName(w));
    }
    return list;
}

// Returns the first difference found, so the order of the checks decides which name a failure
// gets, and shrinking relies on that name. It also updates both the model's boxes and the
// identities, so it should run once after each event.
std::optional<Mismatch> compare(Model& model, Game& game, Identities& seen)
{
    const auto differs = [](const QString& check, const QString& expected, const QString& got) {
        return Mismatch{check, QStringLiteral("expected %1, got %2").arg(expected, got)};
    };

    const QList<Box> boxes = game.boxes.take();
    // Emptying the model's list as it is read limits the next comparison to the boxes of the next
    // event.
    const QList<Box> expectedBoxes = std::exchange(model.boxes, {});
    if (boxes != expectedBoxes)
        return differs(QStringLiteral("message boxes"), join(expectedBoxes), join(boxes));
    // The boxes may match in title and text and yet one of them may not have been closed.
    if (QApplication::activeModalWidget())
        return Mismatch{QStringLiteral("message boxes"),
                        QStringLiteral("a modal box is still open")};

    if (game.ended() != model.ended) {
        return differs(QStringLiteral("ended"),
                       model.ended ? QStringLiteral("ended") : QStringLiteral("running"),
                       game.ended() ? QStringLiteral("ended") : QStringLiteral("running"));
    }
    const QStringList visible = game.visible();
    // This asks nothing of the model, so it is reported even where the model expects the same
    // state.
    if (!game.ended() && visible.isEmpty())
        return Mismatch{QStringLiteral("lingering"),
                        QStringLiteral("the game runs on with no window visible")};
    if (visible != names(model.visible))
        return differs(QStringLiteral("visible windows"), join(names(model.visible)),
                       join(visible));
    if (game.loaded() != names(model.loaded))
        return differs(QStringLiteral("loaded windows"), join(names(model.loaded)),
                       join(game.loaded()));

    // One window on the screen for each visible form, and none for the others.
    std::array<int, WindowCount> shown{};
    // Counted rather than flagged, so that two visible windows of the same name fail as well as a
    // missing one. Qt lists hidden top-level widgets too, hence the test for visibility.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        for (int w = 0; w < WindowCount; ++w) {
            if (widget->isVisible() && widget->objectName() == windowName(w))
                ++shown[std::size_t(w)];
        }
    }
    for (int w = 0; w < WindowCount; ++w) {
        if (shown[std::size_t(w)] != (model.visible[std::size_t(w)] ? 1 : 0)) {
            return differs(QStringLiteral("windows on the screen"),
                           QStringLiteral("%1 named %2")
                               .arg(model.visible[std::size_t(w)] ? 1 : 0)
                               .arg(windowName(w)),
                           QString::number(shown[std::size_t(w)]));
        }
    }

    const match::Match& state = game.state();
    const int sum = state.SticksLeft + state.YourTotal + state.MyTotal;
    // Each stick is in the pile or in one of the totals, as in 19 + 2 + 4 = 25. Tested before the
    // comparison with the model, so a lost stick is reported under its own name even if the model
    // lost it too.
    if (sum != 25 || state.SticksLeft < 0 || state.SticksLeft > 25) {
        return Mismatch{QStringLiteral("match invariant"),
                        QStringLiteral("SticksLeft %1 + YourTotal %2 + MyTotal %3 = %4")
                            .arg(state.SticksLeft)
                            .arg(state.YourTotal)
                            .arg(state.MyTotal)
                            .arg(sum)};
    }
    const auto stateText = [](int left, int you, int me, int pick) {
        return QStringLiteral("SticksLeft %1, YourTotal %2, MyTotal %3, MyPick %4")
            .arg(left)
            .arg(you)
            .arg(me)
            .arg(pick);
    };
    // Taken is left out of the comparison; the take buttons below show its effect while the main
    // window is loaded.
    if (state.SticksLeft != model.sticksLeft || state.YourTotal != model.yourTotal ||
        state.MyTotal != model.myTotal || state.MyPick != model.myPick) {
        return differs(QStringLiteral("match state"),
                       stateText(model.sticksLeft, model.yourTotal, model.myTotal, model.myPick),
                       stateText(state.SticksLeft, state.YourTotal, state.MyTotal, state.MyPick));
    }

    // The controls exist to be read only while the main window is loaded. The last two labels have
    // fixed captions, taken from the golden data rather than from the model.
    if (model.loaded[Tallix]) {
        const QStringList expected = {model.numberLeft,
                                      model.me,
                                      model.you,
                                      model.display,
                                      golden::control(windowName(Tallix), "Label1").caption,
                                      golden::control(windowName(Tallix), "Label2").caption};
        QStringList labels;
        for (const char* name :
             {"lblNumberLeft", "lblMe", "lblYou", "lblDisplay", "Label1", "Label2"})
            labels.append(game.text(name));
        if (labels != expected)
            return differs(QStringLiteral("main window's labels"), join(expected), join(labels));
        const QList<bool> enabled = game.takeButtonsEnabled();
        const std::array<bool, 4> got = {enabled[0], enabled[1], enabled[2], enabled[3]};
        if (got != model.enabled)
            return differs(QStringLiteral("take buttons"), join(model.enabled), join(got));
    }

    // A window that stayed loaded is the same window: showing it again made no new one.
    for (int w = 0; w < WindowCount; ++w) {
        if (!model.loaded[std::size_t(w)])
            continue;
        QWidget* top = game.form(windowName(w)).window();
        // An unchanged load count means that the window should still be the same object; a changed
        // one means a new window is expected, which is only recorded. The QPointer turns null when
        // its widget is destroyed, so a new widget at the same address is not mistaken for the old
        // one.
        const bool sameLoad = model.loads[std::size_t(w)] == seen.loads[std::size_t(w)];
        if (sameLoad && seen.windows[std::size_t(w)] != top) {
            return Mismatch{QStringLiteral("window identity"),
                            QStringLiteral("%1 was loaded again while open").arg(windowName(w))};
        }
        seen.windows[std::size_t(w)] = top;
        seen.loads[std::size_t(w)] = model.loads[std::size_t(w)];
    }

    // Each loaded window holds the text its Load handler set.
    for (int w = Rules; w < WindowCount; ++w) {
        if (!model.loaded[std::size_t(w)])
            continue;
        const auto* box = game.control<ui::TextBox>(
            windowName(w), golden::first(window(w), golden::Kind::TextBox).name);
        // A missing text box gives -1, which keeps it apart from an empty one with length 0. Only
        // the length is compared, not the characters.
        const int length = box ? int(box->text().size()) : -1;
        if (length != window(w).textLength) {
            return differs(QStringLiteral("text of %1").arg(windowName(w)),
                           QStringLiteral("%1 characters").arg(window(w).textLength),
                           QStringLiteral("%1").arg(length));
        }
    }
    return std::nullopt;
}

// Sends the event through the real widgets.
void send(Game& game, const Event& e)
{
    const QString name = windowName(e.window);
    ui::Window* top = game.form(name).window();
    switch (e.act) {
    case Act::Take: {
        // The argument of a take is the count itself, so 3 clicks cmd3.
        const QByteArray button = "cmd" + QByteArray::number(e.arg);
        QTest::mouseClick(game.control<QPushButton>(name, button.constData()), Qt::LeftButton);
        break;
    }
    case Act::Menu:
        top->findChild<QAction*>(QLatin1String(menuActions[e.arg]))->trigger();
        break;
    case Act::Key:
        // Without a window manager nothing activates; the offscreen platform does.
        (void)testsupport::activate(top);
        QTest::keyClick(top, e.arg == 1 ? Qt::Key_F1 : Qt::Key_F9);
        break;
    case Act::Press:
        // The argument is an index into the window's zones, so their order must be the same here
        // as when the event was made.
        QTest::mouseClick(game.control<QPushButton>(name, zones(e.window)[std::size_t(e.arg)].name),
                          Qt::LeftButton);
        break;
    case Act::Click:
        testsupport::click(top->client(), e.pos);
        break;
    case Act::DoubleClick:
        testsupport::doubleClick(top->client(), e.pos);
        break;
    case Act::Close:
        testsupport::requestClose(top);
        break;
    }
    testsupport::settle();
}

} // namespace

// Collects what every visible window offers, each with a weight, then picks one by a single
// weighted draw. It reads the model and not the real program, so the choice depends only on the
// model's state and the generator.
Event nextEvent(const Model& model, std::mt19937& rng)
{
    std::vector<Candidate> candidates;
    const auto add = [&](int weight, Event e) { candidates.push_back({weight, e}); };
    for (int w = 0; w < WindowCount; ++w) {
        if (!model.visible[std::size_t(w)])
            continue;
        // Ending events are rarer, so that games get deep enough to play several matches.
        const bool fragment = isFragment(w);
        // The points are drawn for every candidate, chosen or not, so adding or reordering
        // candidates changes the game that a given seed plays.
        add(fragment ? 2 : 4, {Act::Click, w, 0, somewhere(w, rng)});
        add(w == PlayAgain || w == Fragment4 ? 12 : 3, {Act::DoubleClick, w, 0, somewhere(w, rng)});
        add(w == Tallix ? 2 : 1, {Act::Key, w, roll(rng, 2) == 0 ? 1 : 9});
        add(closeWeight(w), {Act::Close, w});
        const auto list = zones(w);
        for (std::size_t z = 0; z < list.size(); ++z) {
            // The buttons of the main window are left out here because they are offered below as
            // takes, with a higher weight.
            if (list[z].kind == golden::Kind::Button && w != Tallix)
                add(fragment ? 2 : w == PlayAgain ? 10 : 6, {Act::Press, w, int(z)});
        }
        if (w == Tallix) {
            // All four takes are offered without asking whether the model has them enabled, so
            // clicks on disabled buttons are tried too.
            for (int k = 1; k <= 4; ++k)
                add(20, {Act::Take, Tallix, k});
            add(3, {Act::Menu, Tallix, New});
            add(3, {Act::Menu, Tallix, End});
            add(4, {Act::Menu, Tallix, TheGame});
        }
    }
    int total = 0;
    for (const Candidate& c : candidates)
        total += c.weight;
    // At least one window must be visible, or the total would be 0 and there would be nothing to
    // roll.
    int pick = roll(rng, std::size_t(total));
    for (const Candidate& c : candidates) {
        // Walks the list, using up the weights: with weights 2, 3 and 1, a pick of 4 passes the
        // first, becomes 2 and falls within the second.
        if (pick < c.weight)
            return c.event;
        pick -= c.weight;
    }
    // Not reached in practice, as the pick is below the total of the weights.
    return candidates.back().event;
}

// The model and the game exist only after start(), which must come first. The model takes the
// event before the program does, and so supplies what the program is then compared with.
std::optional<Mismatch> Runner::step(const Event& e)
{
    if (!model_->applicable(e))
        return std::nullopt; // a shortened sequence may have lost what made it possible
    model_->apply(e);
    // Must come before the comparison, which empties the list of boxes that the tally reads.
    if (tally_)
        note(e);
    send(*game_, e);
    if (auto mismatch = compare(*model_, *game_, seen_))
        return mismatch;
    // The comparison has just confirmed that the real game ended too. A mismatch in the start-up
    // of the next game is returned as the result of this event.
    if (model_->ended)
        return restart();
    return std::nullopt;
}

std::optional<Mismatch> Runner::restart()
{
    // The old game is destroyed before anything new is set up, so two never run side by side. The
    // identities are cleared with it, since the new game has its own windows and its load counts
    // start afresh.
    game_.reset();
    seen_ = {};
    model_.emplace(fault_);
    model_->start();
    game_.emplace();
    testsupport::settle();
    if (tally_)
        ++tally_->games;
    return compare(*model_, *game_, seen_);
}

// The caller makes sure that there is a tally.
void Runner::note(const Event& e)
{
    ++tally_->events;
    // A match counts as finished when this event raised a box with one of the two verdict titles,
    // so matches that are abandoned are not counted.
    for (const Box& b : model_->boxes) {
        if (b.title == QLatin1String(golden::computerWins.title) ||
            b.title == QLatin1String(golden::playerWinsTitle))
            ++tally_->matches;
    }
    for (int w = 0; w < WindowCount; ++w) {
        if (model_->visible[std::size_t(w)])
            tally_->windowsShown.insert(w);
    }
    // Keeps the first two words of the event's text; presses and keys keep all of it, so that each
    // button and key counts as a kind of its own.
    QString kind = toString(e).section(QLatin1Char(' '), 0, 1);
    if (e.act == Act::Press || e.act == Act::Key)
        kind = toString(e);
    if (e.act == Act::Click || e.act == Act::DoubleClick) {
        const int zone = Model::zoneAt(e.window, e.pos);
        // Clicks are told apart by the control they hit and not by the exact point, which keeps
        // the set small enough to show what was covered.
        kind +=
            QLatin1Char(' ') + (zone < 0 ? QStringLiteral("free area")
                                         : QLatin1String(zones(e.window)[std::size_t(zone)].name));
    }
    tally_->acts.insert(kind);
}

// Plays the events on a fresh runner without a tally, so the many replays of a shrink add nothing
// to the counts. Events that no longer apply are skipped but still counted in the index.
std::optional<Failure> replay(const std::vector<Event>& events, Model::Fault fault)
{
    Runner runner(fault);
    if (auto m = runner.start())
        return Failure{-1, *m};
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (auto m = runner.step(events[i]))
            return Failure{int(i), *m};
    }
    return std::nullopt;
}

std::vector<Event> shrinkFailure(std::vector<Event> events, const QString& check,
                                 Model::Fault fault, qint64 budgetMs)
{
    events = shrink(
        std::move(events),
        [&](const std::vector<Event>& candidate) {
            // A candidate counts only if it fails the same check; the detail may differ. Otherwise
            // shrinking could drift to another failure.
            const auto failure = replay(candidate, fault);
            return failure && failure->mismatch.check == check;
        },
        budgetMs);
    // What replays of a failure leave after its first mismatch is of no use.
    if (const auto failure = replay(events, fault); failure && failure->index >= 0)
        events.resize(std::size_t(failure->index) + 1);
    // A failure at index 6 keeps seven events. One at the start has index -1 and leaves the list
    // as it is.
    return events;
}

} // namespace soak
