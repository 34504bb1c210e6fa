// SPDX-License-Identifier: MIT
// A model-based soak: a seeded random player presses anything in any order on the real windows,
// and after every event the program is compared with a model of the game written from its rules.
// The parts are under soak/: the event notation, the model, the driver and the shrinker.
//
// TALLIX_SOAK_SEED=N      runs seed N alone (the seed a failure names).
// TALLIX_SOAK_EVENTS=N    events in all, or for the one seed of TALLIX_SOAK_SEED.
// TALLIX_SOAK_REPLAY=...  replays an event sequence as a failure prints it ("take 4; close ...").
#include "soak/driver.h"
#include "soak/events.h"
#include "soak/model.h"
#include "soak/shrink.h"
#include "support/game.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>
#include <random>
#include <signal.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace soak;

namespace {

// Whatever is not a whole number above 0 gives the fallback: an unset variable, "abc", "0" and
// "-5" alike.
int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

constexpr int eventsPerSeed = 500;
// At 500 events a seed this makes 40 seeds, which soak_data() splits into 1 to 20 and 21 to 40.
constexpr int defaultEvents = 20000;

// Printed if the process dies, so that a crash replays by seed too.
char crashNote[160] = "tst_soak: crashed before the first seed\n";

constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Runs in step with fatalSignals: entry i holds the action that signal i had before armCrashNote()
// replaced it.
struct sigaction previousActions[std::size(fatalSignals)];

// Few calls are allowed inside a signal handler; write() and sigaction() are among them, while
// formatted printing is not. That is why runSeed() prepares the text in crashNote beforehand and
// the handler just writes it out.
extern "C" void onFatalSignal(int signal)
{
    const ssize_t written = write(STDERR_FILENO, crashNote, std::strlen(crashNote));
    (void)written;
    // Then whatever was there before: the test library's own report, or the default.
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        if (fatalSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    }
    // SA_NODEFER is not set, so the signal is blocked while its handler runs. The one raised here
    // waits until the handler returns and then goes to the action just put back. Without that step
    // it would come back to this handler again and again.
    std::raise(signal);
}

// Called from initTestCase(), when QTest::qExec() is already under way, so the actions saved here
// include the handlers that the test library has installed by then.
void armCrashNote()
{
    struct sigaction action = {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i)
        sigaction(fatalSignals[i], &action, &previousActions[i]);
}

// The offscreen platform says so for every fixed-size window; it is no finding.
QtMessageHandler previousHandler = nullptr;

// Just a warning with exactly this text is dropped; all else goes on to the handler that was there
// before, so the test library still gets it. The pointer to that handler is what
// qInstallMessageHandler() returned in initTestCase().
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg &&
        message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    previousHandler(type, context, message);
}

// Runs one seed; on a mismatch returns the report, shrunk.
struct SeedResult
{
    // Empty when the program and the model agreed from the start to the last event.
    std::optional<Failure> failure;
    std::vector<Event> events; // up to and with the failing one
};

// Plays up to count events with a new Runner and stops at the first mismatch. The next event
// depends on the model's present state as well as on the random numbers, so a change to the model
// or to nextEvent() can change what a seed plays. The tally may be null.
SeedResult runSeed(unsigned seed, int count, Model::Fault fault, Tally* tally)
{
    // Written before the Runner is made, so a crash while the game starts names the right seed
    // too. snprintf() cuts the text to the buffer and ends it with a NUL, which strlen() in the
    // signal handler relies on.
    std::snprintf(crashNote, sizeof crashNote,
                  "tst_soak: crashed in seed %u; replay with TALLIX_SOAK_SEED=%u "
                  "TALLIX_SOAK_EVENTS=%d\n",
                  seed, seed, count);
    // The standard fixes the numbers that mt19937 gives for a seed, and the generator is local to
    // this call. Seed 7 therefore draws the same numbers alone as it does after six other seeds.
    std::mt19937 rng(seed);
    SeedResult result;
    Runner runner(fault, tally);
    if (auto m = runner.start()) {
        // An index of -1 stands for a mismatch before the first event. Messages print index + 1,
        // so this one reads "after event 0".
        result.failure = Failure{-1, *m};
        return result;
    }
    for (int i = 0; i < count; ++i) {
        const Event e = nextEvent(runner.model(), rng);
        // Stored before the step, so the failing event is in the list too: a failure at index 4
        // leaves five events.
        result.events.push_back(e);
        if (auto m = runner.step(e)) {
            result.failure = Failure{i, *m};
            return result;
        }
    }
    return result;
}

QString numbered(const std::vector<Event>& events)
{
    QString text;
    // Numbers start at 1, to agree with "after event" in the report's first line.
    for (std::size_t i = 0; i < events.size(); ++i)
        text += QStringLiteral("  %1. %2\n").arg(i + 1).arg(toString(events[i]));
    return text;
}

// The report of a failing seed, with the sequence shrunk.
QString report(unsigned seed, int count, const SeedResult& result, Model::Fault fault,
               std::vector<Event>* shrunk = nullptr)
{
    // The optional is dereferenced here, so callers pass a result that holds a failure.
    const Failure& failure = *result.failure;
    // The check and its detail go in through one arg() call with two strings, which fills both
    // markers in one pass. A percent sign and a digit inside the first text are then not mistaken
    // for the marker of the second.
    QString text = QStringLiteral("seed %1: after event %2 of %3, %4: %5\n")
                       .arg(seed)
                       .arg(failure.index + 1)
                       .arg(count)
                       .arg(failure.mismatch.check, failure.mismatch.detail);
    text += QStringLiteral("events:\n") + numbered(result.events);
    // The name of the failed check goes along so that the shrinker can tell this failure from a
    // different one that a shorter sequence might bring. The last argument limits the search.
    const std::vector<Event> small =
        shrinkFailure(result.events, failure.mismatch.check, fault, 120000);
    // The shrunk events are played once more from the start, because their failure can have
    // another detail than the first one. If they pass this time, the report says so and still
    // lists them.
    const auto again = replay(small, fault);
    text += QStringLiteral("shrunk to %1 events (%2):\n")
                .arg(small.size())
                .arg(again ? again->mismatch.detail : QStringLiteral("no longer fails"));
    text += numbered(small);
    const QString program = QStringLiteral("QT_QPA_PLATFORM=offscreen ") +
                            QCoreApplication::applicationFilePath() + QStringLiteral(" soak");
    // The first line plays the seed again in full, the second just the shrunk events. arg()
    // replaces each occurrence of a marker, so the program is given once for both lines.
    text += QStringLiteral("replay: TALLIX_SOAK_SEED=%1 TALLIX_SOAK_EVENTS=%2 %3\n"
                           "    or: TALLIX_SOAK_REPLAY=\"%4\" %3\n")
                .arg(seed)
                .arg(count)
                .arg(program, toString(small));
    // This stays null when soak() merely prints the report; noticesAndShrinksAFault() passes a
    // vector because it goes on to test the sequence itself.
    if (shrunk)
        *shrunk = small;
    return text;
}

} // namespace

// Qt Test runs the slots in the order of their declaration, so the notation and the shrinker are
// tested before the soak that depends on them. soak() plays whole seeds through runSeed() and has
// report() shrink a failure, sequences() replays fixed event lists, and the last test puts a fault
// into the model to show that a disagreement is noticed.
class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        armCrashNote();
        previousHandler = qInstallMessageHandler(filterMessages);
        // The model knows the windows by position in the session's list.
        QStringList golden;
        for (int w = 0; w < WindowCount; ++w)
            golden.append(windowName(w));
        // Events hold a window as a number, so a different order would aim them at the wrong
        // windows. When initTestCase() fails, Qt Test runs none of the tests after it.
        QCOMPARE(golden, testsupport::formNames());
    }

    // The notation a failure prints and a replay reads; what it reads prints back as written.
    void notation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("printed");
        struct Row
        {
            const char* tag;
            const char* text;
            const char* printed; // nullptr: not a sequence of events
        };
        // Extra spaces within a part are accepted, and a part with nothing in it is skipped, as in
        // "take 4;;menu End". A part holding just a space is refused, which the "blank part" row
        // settles.
        const Row rows[] = {
            {"nothing", "", ""},
            {"take", "take 4", "take 4"},
            {"take too many", "take 5", nullptr},
            {"take none", "take 0", nullptr},
            {"menu", "menu TheGame", "menu TheGame"},
            {"unknown menu item", "menu Quit", nullptr},
            {"key", "key frmRules F1", "key frmRules F1"},
            {"other key", "key frmRules F2", nullptr},
            {"unknown window", "key frmNowhere F1", nullptr},
            {"press", "press frmPlayAgain cmdNo", "press frmPlayAgain cmdNo"},
            {"press a label", "press frmPlayAgain Label1", nullptr},
            {"press no control", "press frmTallix cmd5", nullptr},
            {"click", "click frmPlayAgain 150,24", "click frmPlayAgain 150,24"},
            {"double-click", "dblclick frmFragment4 50,140", "dblclick frmFragment4 50,140"},
            {"click without y", "click frmPlayAgain 150", nullptr},
            {"click at no number", "click frmPlayAgain a,b", nullptr},
            {"close", "close frmFragment5", "close frmFragment5"},
            {"close nothing", "close", nullptr},
            {"spacing", "  take   4 ;menu End;", "take 4; menu End"},
            {"empty part", "take 4;;menu End", "take 4; menu End"},
            {"blank part", "take 4; ; menu End", nullptr},
            {"one bad part", "take 4; bogus; menu End", nullptr},
        };
        for (const Row& row : rows) {
            // A null printed text marks input that must be refused. The row then gets false for
            // valid and an empty string that notation() does not compare.
            QTest::addRow("%s", row.tag)
                << row.text << (row.printed != nullptr) << (row.printed ? row.printed : "");
        }
    }
    void notation()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto events = parseEvents(text);
        // QCOMPARE returns from the test when it fails, so the text printed back is looked at only
        // when the parser gave the answer the row expects.
        QCOMPARE(events.has_value(), valid);
        if (events)
            QTEST(toString(*events), "printed");
    }

    // A part stored in the wrong field could still print back correctly, so the fields are checked
    // one by one. The meaning of arg depends on act: an index into the window's zones for a press,
    // the number of the function key for a key, the item for a menu and the count for a take.
    void parsedEventsHoldTheirParts()
    {
        const auto events = parseEvents("press frmPlayAgain cmdNo; dblclick frmFragment4 "
                                        "50,140; key frmTallix F9; menu End; take 3");
        QVERIFY(events);
        // QCOMPARE needs the same type on both sides, hence the cast of 5.
        QCOMPARE(events->size(), std::size_t(5));
        const Event& press = (*events)[0];
        QCOMPARE(press.act, Act::Press);
        QCOMPARE(press.window, int(PlayAgain));
        QCOMPARE(QString(zones(PlayAgain)[std::size_t(press.arg)].name), QString("cmdNo"));
        QCOMPARE((*events)[1].act, Act::DoubleClick);
        QCOMPARE((*events)[1].window, int(Fragment4));
        QCOMPARE((*events)[1].pos, QPoint(50, 140));
        QCOMPARE((*events)[2].act, Act::Key);
        QCOMPARE((*events)[2].arg, 9);
        QCOMPARE((*events)[3].act, Act::Menu);
        QCOMPARE((*events)[3].arg, int(End));
        QCOMPARE((*events)[4].act, Act::Take);
        QCOMPARE((*events)[4].arg, 3);
    }

    // The shrinker on sequences of numbers, each failing when it holds the given ones.
    void shrinks_data()
    {
        QTest::addColumn<QList<int>>("needed");
        QTest::addColumn<QList<int>>("shrunk");
        QTest::newRow("one") << QList<int>{5} << QList<int>{5};
        QTest::newRow("two apart") << QList<int>{3, 17} << QList<int>{3, 17};
        QTest::newRow("first and last") << QList<int>{1, 20} << QList<int>{1, 20};
        QTest::newRow("three") << QList<int>{2, 9, 14} << QList<int>{2, 9, 14};
        // Whatever is left fails: one item stays, the last.
        QTest::newRow("any") << QList<int>{} << QList<int>{20};
    }
    // The input is 1 to 20, and a candidate fails alike when it holds all the needed numbers. The
    // shortest failing sequence is therefore those numbers alone, in their order.
    void shrinks()
    {
        QFETCH(QList<int>, needed);
        std::vector<int> all(20);
        std::iota(all.begin(), all.end(), 1);
        int tries = 0;
        const auto failsAlike = [&](const std::vector<int>& candidate) {
            ++tries;
            // std::all_of is true for an empty list, so with nothing needed each candidate fails
            // alike, and the shrinker is still expected to keep one item.
            return std::all_of(needed.begin(), needed.end(), [&](int n) {
                return std::find(candidate.begin(), candidate.end(), n) != candidate.end();
            });
        };
        const std::vector<int> small = shrink(all, failsAlike, 60000);
        QTEST(QList<int>(small.begin(), small.end()), "shrunk");
        // In the soak a try means replaying a game, so the number of tries matters. Going through
        // the subsets of 20 items would take over a million.
        QVERIFY(tries < 200);
    }

    // With a budget of 0 the sequence comes back whole and the predicate is not called once,
    // although each shorter candidate would have been accepted.
    void shrinkingStopsAtItsBudget()
    {
        const std::vector<int> all = {1, 2, 3, 4, 5, 6};
        int tries = 0;
        const auto failsAlike = [&](const std::vector<int>&) {
            ++tries;
            return true;
        };
        QCOMPARE(shrink(all, failsAlike, 0), all);
        QCOMPARE(tries, 0);
    }

    // The seeds in two halves, each a test of its own, that may run side by side; each half
    // reaches every window and route by itself.
    void soak_data()
    {
        QTest::addColumn<unsigned>("first");
        QTest::addColumn<unsigned>("last");
        const int total = envInt("TALLIX_SOAK_EVENTS", defaultEvents);
        // Rounded up, so at least the events asked for are played: 20000 give 40 seeds and 20001
        // give 41.
        const auto seeds = unsigned((total + eventsPerSeed - 1) / eventsPerSeed);
        // A replay or a single seed does not use the two columns, so one row is enough and a
        // second would repeat the work. One seed cannot be halved either: the first half would run
        // from 1 to 0.
        if (qEnvironmentVariableIsSet("TALLIX_SOAK_REPLAY") ||
            qEnvironmentVariableIsSet("TALLIX_SOAK_SEED") || seeds < 2) {
            QTest::newRow("as asked") << 1u << seeds;
            return;
        }
        // With an odd number the second half gets the extra seed: 41 split into 1 to 20 and 21 to
        // 41.
        for (const auto& [first, last] :
             {std::pair{1u, seeds / 2}, std::pair{seeds / 2 + 1, seeds}})
            QTest::addRow("seeds %u to %u", first, last) << first << last;
    }
    void soak()
    {
        const QString sequence = qEnvironmentVariable("TALLIX_SOAK_REPLAY");
        // A replay takes precedence over the seed settings. It returns before the checks at the
        // end, since a short sequence is not expected to reach each window.
        if (!sequence.isEmpty()) {
            const auto events = parseEvents(sequence);
            QVERIFY2(events, "TALLIX_SOAK_REPLAY: not a sequence of events");
            const auto failure = replay(*events, Model::Fault::None);
            if (failure) {
                QFAIL(qPrintable(QStringLiteral("after event %1, %2: %3")
                                     .arg(failure->index + 1)
                                     .arg(failure->mismatch.check, failure->mismatch.detail)));
            }
            return;
        }

        std::vector<unsigned> seeds;
        int perSeed = eventsPerSeed;
        const bool oneSeed = qEnvironmentVariableIsSet("TALLIX_SOAK_SEED");
        if (oneSeed) {
            // Text that is not a number reads as 0 here, and seed 0 is then played.
            seeds.push_back(unsigned(qEnvironmentVariableIntValue("TALLIX_SOAK_SEED")));
            // For a single seed the variable sets the length of that one run. The report prints
            // the count it was given, so the command it shows plays as many events as the failing
            // run was allowed.
            perSeed = envInt("TALLIX_SOAK_EVENTS", eventsPerSeed);
        } else {
            QFETCH(unsigned, first);
            QFETCH(unsigned, last);
            for (unsigned s = first; s <= last; ++s)
                seeds.push_back(s);
        }

        // One tally gathers what all seeds of this row did. The other row has its own, so neither
        // can make up for a route that the other missed.
        Tally tally;
        QElapsedTimer clock;
        clock.start();
        for (unsigned seed : seeds) {
            const SeedResult result = runSeed(seed, perSeed, Model::Fault::None, &tally);
            // Progress is shown just for rows of more than 200 seeds, which is over 100,000
            // events, and then at each seed number that 200 divides.
            if (seeds.size() > 200 && seed % 200 == 0)
                qInfo("soak: %ld events, %.0f s", tally.events, double(clock.elapsed()) / 1000.0);
            // QFAIL leaves the test, so the first failing seed ends the row. The shrinking happens
            // while report() builds the text, so a passing seed does not pay for it.
            if (result.failure)
                QFAIL(qPrintable(report(seed, perSeed, result, Model::Fault::None)));
            // Every game is over and gone: no widget of it may outlive it.
            testsupport::settle();
            // The Runner was destroyed when runSeed() returned, and settle() has run since, so a
            // widget still in the application's list is a leftover. Its class and object name go
            // into the message.
            QStringList left;
            for (const QWidget* widget : QApplication::allWidgets())
                left.append(QString::fromLatin1(widget->metaObject()->className()) +
                            QLatin1Char(' ') + widget->objectName());
            QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("seed %1 left %2")
                                                    .arg(seed)
                                                    .arg(left.join(QLatin1String(", ")))));
        }
        qInfo("soak: %ld events over %d seeds, %ld games, %ld matches decided, %.1f s",
              tally.events, int(seeds.size()), tally.games, tally.matches,
              double(clock.elapsed()) / 1000.0);

        // A soak that never reached a window or a route proves nothing about it.
        if (!oneSeed) {
            // A row played with few events may fail here even though no event brought a mismatch,
            // because it had too little time to show all the windows.
            QCOMPARE(int(tally.windowsShown.size()), int(WindowCount));
            QVERIFY(tally.matches > 0);
            // The entries must be spelled as the tally spells them: a click or double-click by the
            // name of the zone it hits and not by its position. A new kind of event is not
            // required until it is added to this list.
            for (const char* kind : {"take 1",
                                     "take 4",
                                     "menu New",
                                     "menu End",
                                     "menu TheGame",
                                     "key frmTallix F1",
                                     "key frmTallix F9",
                                     "key frmRules F1",
                                     "press frmPlayAgain cmdYes",
                                     "press frmPlayAgain cmdNo",
                                     "press frmRules cmdLetsgo",
                                     "press frmFragment1 cmdSeeya",
                                     "press frmFragment5 cmdFarewell",
                                     "click frmPlayAgain Label1",
                                     "click frmTallix cmd2",
                                     "dblclick frmPlayAgain free area",
                                     "dblclick frmPlayAgain Label1",
                                     "dblclick frmPlayAgain cmdYes",
                                     "dblclick frmPlayAgain cmdNo",
                                     "dblclick frmFragment4 free area",
                                     "dblclick frmFragment4 txtFragment4",
                                     "dblclick frmFragment4 cmdGoodbye",
                                     "dblclick frmTallix cmd1",
                                     "dblclick frmTallix lblNumberLeft",
                                     "close frmTallix",
                                     "close frmPlayAgain",
                                     "close frmRules",
                                     "close frmFragment1",
                                     "close frmFragment2",
                                     "close frmFragment3",
                                     "close frmFragment4",
                                     "close frmFragment5"}) {
                QVERIFY2(tally.acts.count(QString::fromLatin1(kind)), kind);
            }
        }
    }

    // Sequences that once went wrong, or that reach corners a random player seldom finds.
    void sequences_data()
    {
        QTest::addColumn<QString>("events");
        // These five takes, 17 in all, bring a match that starts at 25 to its end. The sequences
        // that need frmPlayAgain put them in front through the %1 marker.
        const QString verdict = QStringLiteral("take 4; take 4; take 4; take 4; take 1");
        QTest::newRow("Let's Go! with only the hidden main window left")
            << QStringLiteral("menu TheGame; %1; close frmPlayAgain; press frmRules cmdLetsgo")
                   .arg(verdict);
        QTest::newRow("rules window closed with only the hidden main window left")
            << QStringLiteral("menu TheGame; %1; close frmPlayAgain; close frmRules").arg(verdict);
        QTest::newRow("main window closed, then the rules window by its button")
            << QStringLiteral("menu TheGame; close frmTallix; press frmRules cmdLetsgo");
        QTest::newRow("fragment 1 closed with nothing else visible")
            << QStringLiteral(
                   "%1; press frmPlayAgain cmdNo; close frmPlayAgain; close frmFragment1")
                   .arg(verdict);
        // YES comes late because it brings back the main window, which the F1 key at the end
        // needs.
        QTest::newRow("every route, then YES")
            << QStringLiteral(
                   "menu End; menu TheGame; %1; press frmPlayAgain cmdNo; "
                   "click frmPlayAgain 150,24; dblclick frmPlayAgain 150,97; "
                   "dblclick frmFragment4 50,140; press frmPlayAgain cmdYes; key frmTallix F1")
                   .arg(verdict);
        QTest::newRow("double-clicks on the take buttons")
            << QStringLiteral("dblclick frmTallix 240,24; dblclick frmTallix 384,24; "
                              "dblclick frmTallix 384,24; dblclick frmTallix 240,24; take 1");
        QTest::newRow("double-click on YES")
            << QStringLiteral("menu TheGame; %1; dblclick frmPlayAgain 80,72; take 2").arg(verdict);
    }
    void sequences()
    {
        QFETCH(QString, events);
        const auto parsed = parseEvents(events);
        QVERIFY(parsed);
        // This also holds the rows to the printed spelling, with a semicolon and one space between
        // events and no semicolon at the end.
        QCOMPARE(toString(*parsed), events); // the notation reads back as it prints
        const auto failure = replay(*parsed, Model::Fault::None);
        if (failure) {
            // A mismatch before the first event has index -1 and so no event to name; the text in
            // the brackets is then empty.
            QFAIL(qPrintable(QStringLiteral("after event %1 (%2), %3: %4")
                                 .arg(failure->index + 1)
                                 .arg(failure->index >= 0
                                          ? toString((*parsed)[std::size_t(failure->index)])
                                          : QString())
                                 .arg(failure->mismatch.check, failure->mismatch.detail)));
        }
    }

    // The soak notices a program that breaks a rule, and shrinks the failure to what matters.
    void noticesAndShrinksAFault()
    {
        SeedResult result;
        unsigned seed = 1;
        // The fault is in the model, not in the program: the two part ways when the real NO button
        // opens a window that this model does not expect. The increment also runs after the
        // failing pass, so a failure in seed 1 leaves seed at 2, which is why the report below
        // gets seed - 1.
        for (; seed <= 20 && !result.failure; ++seed)
            result = runSeed(seed, eventsPerSeed, Model::Fault::NoOpensNothing, nullptr);
        QVERIFY(result.failure);
        QCOMPARE(result.failure->mismatch.check, QString("visible windows"));
        std::vector<Event> small;
        const QString text =
            report(seed - 1, eventsPerSeed, result, Model::Fault::NoOpensNothing, &small);
        QVERIFY2(text.contains("replay: TALLIX_SOAK_SEED="), qPrintable(text));
        QVERIFY(!small.empty());
        // Something must have been dropped, unless the run had failed within seven events and left
        // little to drop.
        QVERIFY(small.size() < result.events.size() || result.events.size() <= 7);
        // It still fails, on NO, and no single event can be left out.
        const auto failure = replay(small, Model::Fault::NoOpensNothing);
        QVERIFY(failure);
        // The failure has to come at the last event, since what follows it cannot have played a
        // part.
        QCOMPARE(failure->index, int(small.size()) - 1);
        const Event& last = small.back();
        QCOMPARE(last.window, int(PlayAgain));
        // Each event is left out in turn, and the rest must pass or fail on another check. This
        // shows that no single event is spare, not that no shorter sequence exists.
        for (std::size_t i = 0; i < small.size(); ++i) {
            std::vector<Event> less = small;
            less.erase(less.begin() + long(i));
            const auto f = replay(less, Model::Fault::NoOpensNothing);
            QVERIFY2(!f || f->mismatch.check != failure->mismatch.check,
                     qPrintable(toString(less)));
        }
        // The unbroken model agrees with the program on the same events.
        QVERIFY(!replay(small, Model::Fault::None));
    }
};

// QTEST_FUNCTION_TIMEOUT is in milliseconds, so 86400000 is 24 hours. It has to be set before
// qExec() starts the tests, and a value that the caller has already set is kept.
int main(int argc, char** argv)
{
    // A long soak outlasts the test library's five minutes for one test function; the normal
    // run keeps that watchdog, and CTest's timeout.
    if ((qEnvironmentVariableIsSet("TALLIX_SOAK_EVENTS") ||
         qEnvironmentVariableIsSet("TALLIX_SOAK_SEED")) &&
        !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    // Widgets need a QApplication for as long as they exist. It is declared before the test object
    // and so is destroyed after it.
    QApplication app(argc, argv);
    TestSoak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
