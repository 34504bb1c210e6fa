// SPDX-License-Identifier: MIT
#include "match/match.h"
#include "support/golden.h"
#include "support/playout.h"

#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <climits>
#include <utility>

using match::Match;
using match::RuleCell;
using match::Verdict;
using playout::Ended;

// Tests the rules of a match in which the player and the computer take turns removing one to four
// sticks from a pile of 25. Most tests are pairs: a _data slot lists positions with their expected
// results, and its partner builds a Match from each row, makes the calls and compares the fields.
// The last test walks through whole matches instead: playout hands each turn to TurnCheck, which
// checks it and adds to one shared PlayOut, whose totals are compared after the walk. Verdict is
// registered as a metatype so that it can be a column in those tables.
Q_DECLARE_METATYPE(match::Verdict)

namespace {

// MyPick before a call, so that a cell which assigns nothing shows as a pick of 7.
constexpr int untouched = 7;

// The casts cut silently, so a total of 256 would arrive as 0. Rows must keep the pile within
// int16_t and the totals within 0 to 255. Taken is not set here.
Match state(int sticksLeft, int yourTotal, int myTotal, int myPick = untouched)
{
    Match m;
    m.SticksLeft = static_cast<int16_t>(sticksLeft);
    m.YourTotal = static_cast<uint8_t>(yourTotal);
    m.MyTotal = static_cast<uint8_t>(myTotal);
    m.MyPick = static_cast<uint8_t>(myPick);
    return m;
}

// These names are the keys that tie expected columns, met cells and the full cell list together,
// so they must all be built here. A ChooseTake row is a remainder, a Fourleft row is the stick
// count itself, which may be negative, as in "Fourleft -1 even".
QString cellName(RuleCell::Table table, int row, bool odd)
{
    const QString parity = odd ? "odd" : "even";
    return table == RuleCell::Table::ChooseTake ? QString("ChooseTake r=%1 %2").arg(row).arg(parity)
                                                : QString("Fourleft %1 %2").arg(row).arg(parity);
}

QString cellName(const RuleCell& cell)
{
    return cellName(cell.table, cell.row, cell.odd);
}

// The length is passed along because a string_view need not end in a zero byte.
QString toQString(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Index i stands for a take of i + 1, so true, true, false, false gives "12", and no enabled take
// gives an empty string.
QString enabledTakes(const std::array<bool, match::maxTake>& enabled)
{
    QString takes;
    for (std::size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i])
            takes += QString::number(i + 1);
    return takes;
}

struct PlayOut
{
    int matches = 0;
    int onPlayersTake = 0;
    int onComputersTake = 0;
    // Starts at the largest int so that the first finished match replaces it.
    int minTakes = INT_MAX;
    int maxTakes = 0;
    QSet<QString> metCells;
};

// Sticks only move between the pile and the two totals, so the three add up to the opening pile at
// each point of a match. A failing macro returns from this helper alone, so callers must ask
// currentTestFailed() before going on.
void checkPile(const Match& m)
{
    QCOMPARE(m.SticksLeft + m.YourTotal + m.MyTotal, match::opening);
    QVERIFY2(m.SticksLeft >= 0 && m.SticksLeft <= match::opening,
             qPrintable(QString::number(m.SticksLeft)));
}

void checkEnd(const Match& m, int takes, PlayOut& out)
{
    ++out.matches;
    out.minTakes = std::min(out.minTakes, takes);
    out.maxTakes = std::max(out.maxTakes, takes);
    // With the pile empty the totals add up to 25, so an even MyTotal forces an odd YourTotal: 14
    // against 11, for example. That pair of parities is what verdict() counts as a win for the
    // computer.
    QVERIFY2(QList<int>({8, 10, 12, 14, 16}).contains(m.MyTotal),
             qPrintable(QString::number(m.MyTotal)));
    QCOMPARE(m.YourTotal % 2, 1);
    QCOMPARE(m.verdict(), Verdict::ComputerWins);
}

// The three kinds of position the rule hands the player, all lost for them.
void checkFacedPosition(const Match& m)
{
    const int r = m.SticksLeft % 6;
    const bool yourOdd = m.YourTotal % 2 == 1;
    const bool myOdd = m.MyTotal % 2 == 1;
    // The opening, 25 left with totals 0/0, is the first kind, as 25 % 6 is 1. A take of 1
    // answered by 1 leads to 23 left with 1/1, the second kind. A take of 3 answered by 4 leads to
    // 18 left with 3/4, the third.
    const bool known = (r == 1 && !yourOdd && !myOdd) || (r == 5 && yourOdd && myOdd) ||
                       (r == 0 && yourOdd && !myOdd);
    QVERIFY2(
        known,
        qPrintable(
            QString("%1 left, totals %2/%3").arg(m.SticksLeft).arg(m.YourTotal).arg(m.MyTotal)));
}

// Checks each turn of every match; stops at the first failure.
struct TurnCheck
{
    // Held by reference, so the counts reach the caller's PlayOut even if the functor is copied.
    // The PlayOut must outlive the walk.
    PlayOut& out;

    // Returning false ends the walk. The checks sit in a separate void function because the
    // QCOMPARE and QVERIFY2 macros leave with a plain return, which a function returning bool
    // cannot contain.
    bool operator()(const playout::Turn& turn)
    {
        check(turn);
        return !QTest::currentTestFailed();
    }

    void check(const playout::Turn& turn)
    {
        // The same faced position comes back for each take tried from it. A take of 1 fits any
        // pile that still has sticks, so checking on that one avoids repeats.
        if (turn.take == 1)
            checkFacedPosition(turn.faced);
        if (QTest::currentTestFailed())
            return;
        const Match& next = turn.after;
        // When the player's take ends the match, the computer has no position to answer and no
        // table cell is used.
        if (turn.ended != Ended::OnPlayersTake) {
            const Match& p = turn.answered;
            checkPile(p);
            // Must follow the same split as ChooseTake(), which goes over to the Fourleft table at
            // four sticks or fewer. Otherwise the wrong cell would be recorded as met.
            const RuleCell cell = p.SticksLeft <= 4 ? p.fourleftCell() : p.chooseTakeCell();
            out.metCells.insert(cellName(cell));
        }
        checkPile(next);
        if (QTest::currentTestFailed())
            return;
        if (turn.ended == Ended::OnPlayersTake) {
            // The faced piles leave a remainder of 0, 1 or 5 when divided by 6, so the only one
            // small enough to be emptied by a single take is a pile of 1.
            QCOMPARE(turn.faced.SticksLeft, 1);
            ++out.onPlayersTake;
        } else {
            const int pile = turn.answered.SticksLeft;
            QVERIFY2(next.MyPick >= 1 && next.MyPick <= match::maxTake && next.MyPick <= pile,
                     qPrintable(QString("took %1 of %2").arg(next.MyPick).arg(pile)));
            if (turn.ended == Ended::OnComputersTake)
                ++out.onComputersTake;
        }
        if (turn.ended != Ended::No)
            checkEnd(next, turn.number, out);
    }
};

} // namespace

// Qt Test pairs slots by name: rows from a slot ending in _data feed the slot with the same name
// without that ending, so the two must be renamed together.
class TestRule : public QObject
{
    Q_OBJECT

private slots:
    void resetKeepsMyPick();
    void chooseTakeTable_data();
    void chooseTakeTable();
    void chooseTakeDelegates_data();
    void chooseTakeDelegates();
    void fourleftTable_data();
    void fourleftTable();
    void turn_data();
    void turn();
    void buttonEnabled_data();
    void buttonEnabled();
    void verdict_data();
    void verdict();
    void verdictMessage_data();
    void verdictMessage();
    void rangeError_data();
    void rangeError();
    void everyMatchIsLostByThePlayer();
};

void TestRule::resetKeepsMyPick()
{
    // Each starting value differs from what reset() should leave, except MyPick, which must still
    // be 3 afterwards.
    Match m = state(-3, 200, 9, 3);
    m.reset();
    QCOMPARE(m.SticksLeft, 25);
    QCOMPARE(m.YourTotal, 0);
    QCOMPARE(m.MyTotal, 0);
    QCOMPARE(m.MyPick, 3);
}

// The row is SticksLeft % 6 and the column is the parity of YourTotal: 9 left with YourTotal 7 is
// r=3 odd, a pick of 4. Piles stay at 5 or more so that Fourleft does not take over. A cellPick of
// 0 marks a cell that assigns nothing.
void TestRule::chooseTakeTable_data()
{
    QTest::addColumn<int>("sticksLeft");
    QTest::addColumn<int>("yourTotal");
    QTest::addColumn<int>("myTotal");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("cellPick");
    QTest::addColumn<int>("pick");

    // MyTotal of the other parity, so reading it instead would give the other column.
    QTest::newRow("r0 odd") << 6 << 9 << 2 << "ChooseTake r=0 odd" << 1 << 1;
    QTest::newRow("r0 even: none") << 12 << 8 << 1 << "ChooseTake r=0 even" << 0 << untouched;
    QTest::newRow("r1 odd") << 7 << 11 << 2 << "ChooseTake r=1 odd" << 2 << 2;
    QTest::newRow("r1 even") << 13 << 6 << 1 << "ChooseTake r=1 even" << 1 << 1;
    QTest::newRow("r2 odd") << 14 << 5 << 2 << "ChooseTake r=2 odd" << 3 << 3;
    QTest::newRow("r2 even") << 8 << 10 << 1 << "ChooseTake r=2 even" << 1 << 1;
    QTest::newRow("r3 odd") << 9 << 7 << 2 << "ChooseTake r=3 odd" << 4 << 4;
    QTest::newRow("r3 even") << 15 << 4 << 1 << "ChooseTake r=3 even" << 2 << 2;
    QTest::newRow("r4 odd") << 16 << 3 << 2 << "ChooseTake r=4 odd" << 4 << 4;
    QTest::newRow("r4 even") << 10 << 8 << 1 << "ChooseTake r=4 even" << 3 << 3;
    QTest::newRow("r5 odd: none") << 5 << 13 << 2 << "ChooseTake r=5 odd" << 0 << untouched;
    QTest::newRow("r5 even") << 11 << 6 << 1 << "ChooseTake r=5 even" << 4 << 4;
}

void TestRule::chooseTakeTable()
{
    QFETCH(int, sticksLeft);
    QFETCH(int, yourTotal);
    QFETCH(int, myTotal);

    Match m = state(sticksLeft, yourTotal, myTotal);
    const RuleCell cell = m.chooseTakeCell();
    m.ChooseTake();

    QTEST(int(m.MyPick), "pick");
    QCOMPARE(cell.table, RuleCell::Table::ChooseTake);
    QTEST(cellName(cell), "cell");
    QTEST(int(cell.pick), "cellPick");
    // ChooseTake only settles the pick; the pile must not move yet.
    QCOMPARE(m.SticksLeft, sticksLeft);
}

void TestRule::chooseTakeDelegates_data()
{
    QTest::addColumn<int>("sticksLeft");
    QTest::addColumn<int>("yourTotal");
    QTest::addColumn<int>("myTotal");
    QTest::addColumn<int>("pick");

    // Each row's two tables disagree, so the pick tells which one was used.
    QTest::newRow("4 left, YourTotal odd") << 4 << 11 << 9 << 3;
    QTest::newRow("4 left, YourTotal even") << 4 << 12 << 8 << 4;
    QTest::newRow("3 left") << 3 << 12 << 9 << 3;
    // Fourleft assigns nothing for an empty pile, while ChooseTake r=0 odd would pick 1.
    QTest::newRow("0 left") << 0 << 13 << 12 << untouched;
    QTest::newRow("-1 left") << -1 << 14 << 12 << untouched;
    // The first pile that stays with ChooseTake: r=5 even picks 4, where Fourleft has no pick for
    // 5.
    QTest::newRow("5 left, YourTotal even") << 5 << 10 << 9 << 4;
}

void TestRule::chooseTakeDelegates()
{
    QFETCH(int, sticksLeft);
    QFETCH(int, yourTotal);
    QFETCH(int, myTotal);
    QFETCH(int, pick);

    Match m = state(sticksLeft, yourTotal, myTotal);
    m.ChooseTake();
    QCOMPARE(m.MyPick, pick);
}

// The row is the stick count and the column is the parity of MyTotal. Except for "1 even", where
// one stick is all there is, each pick leaves MyTotal even: 4 left with MyTotal 7 takes 3 and
// makes 10.
void TestRule::fourleftTable_data()
{
    QTest::addColumn<int>("sticksLeft");
    QTest::addColumn<int>("myTotal");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("cellPick");
    QTest::addColumn<int>("pick");

    QTest::newRow("1 odd") << 1 << 13 << "Fourleft 1 odd" << 1 << 1;
    QTest::newRow("1 even") << 1 << 14 << "Fourleft 1 even" << 1 << 1;
    QTest::newRow("2 odd") << 2 << 11 << "Fourleft 2 odd" << 1 << 1;
    QTest::newRow("2 even") << 2 << 12 << "Fourleft 2 even" << 2 << 2;
    QTest::newRow("3 odd") << 3 << 9 << "Fourleft 3 odd" << 3 << 3;
    QTest::newRow("3 even") << 3 << 10 << "Fourleft 3 even" << 2 << 2;
    QTest::newRow("4 odd") << 4 << 7 << "Fourleft 4 odd" << 3 << 3;
    QTest::newRow("4 even") << 4 << 8 << "Fourleft 4 even" << 4 << 4;
    QTest::newRow("0: none") << 0 << 12 << "Fourleft 0 even" << 0 << untouched;
    QTest::newRow("5: none") << 5 << 11 << "Fourleft 5 odd" << 0 << untouched;
    QTest::newRow("-1: none") << -1 << 12 << "Fourleft -1 even" << 0 << untouched;
}

void TestRule::fourleftTable()
{
    QFETCH(int, sticksLeft);
    QFETCH(int, myTotal);

    // YourTotal held odd throughout: only MyTotal's parity may move the pick.
    Match m = state(sticksLeft, 11, myTotal);
    const RuleCell cell = m.fourleftCell();
    m.Fourleft();

    QTEST(int(m.MyPick), "pick");
    QCOMPARE(cell.table, RuleCell::Table::Fourleft);
    QTEST(cellName(cell), "cell");
    QTEST(int(cell.pick), "cellPick");
}

// The answer is looked up after the player's take has been counted. For "opening 3", 25 - 3 leaves
// 22, 22 % 6 is 4 and YourTotal 3 is odd, so the computer takes 4, leaving 18 with totals 3/4.
void TestRule::turn_data()
{
    QTest::addColumn<int>("sticksLeft");
    QTest::addColumn<int>("yourTotal");
    QTest::addColumn<int>("myTotal");
    QTest::addColumn<int>("take");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("yourAfter");
    QTest::addColumn<int>("myAfter");

    QTest::newRow("opening 1") << 25 << 0 << 0 << 1 << 1 << 23 << 1 << 1;
    QTest::newRow("opening 2") << 25 << 0 << 0 << 2 << 4 << 19 << 2 << 4;
    QTest::newRow("opening 3") << 25 << 0 << 0 << 3 << 4 << 18 << 3 << 4;
    QTest::newRow("opening 4") << 25 << 0 << 0 << 4 << 2 << 19 << 4 << 2;
    // Four sticks remain after the take, so Fourleft decides: MyTotal 11 is odd, the pick is 3,
    // and one stick is left with MyTotal at 14.
    QTest::newRow("5 left, take 1") << 5 << 9 << 11 << 1 << 3 << 1 << 10 << 14;
    QTest::newRow("5 left, take 2") << 5 << 9 << 11 << 2 << 3 << 0 << 11 << 14;
    QTest::newRow("5 left, take 3") << 5 << 9 << 11 << 3 << 1 << 1 << 12 << 12;
    QTest::newRow("5 left, take 4") << 5 << 9 << 11 << 4 << 1 << 0 << 13 << 12;
}

void TestRule::turn()
{
    QFETCH(int, sticksLeft);
    QFETCH(int, yourTotal);
    QFETCH(int, myTotal);
    QFETCH(int, take);
    QFETCH(int, answer);
    QFETCH(int, left);
    QFETCH(int, yourAfter);
    QFETCH(int, myAfter);

    Match m;
    m.reset();
    m.SticksLeft = static_cast<int16_t>(sticksLeft);
    m.YourTotal = static_cast<uint8_t>(yourTotal);
    m.MyTotal = static_cast<uint8_t>(myTotal);
    m.playerTakes(take);
    // Checked between the two calls to show that the player's take changes the pile and YourTotal
    // but leaves MyTotal alone.
    QCOMPARE(m.SticksLeft, sticksLeft - take);
    QCOMPARE(m.YourTotal, yourAfter);
    QCOMPARE(m.MyTotal, myTotal);
    m.computerAnswers();

    QCOMPARE(m.MyPick, answer);
    QCOMPARE(m.SticksLeft, left);
    QCOMPARE(m.YourTotal, yourAfter);
    QCOMPARE(m.MyTotal, myAfter);
}

void TestRule::buttonEnabled_data()
{
    QTest::addColumn<int>("sticksLeft");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("enabled");

    // Taken is 25 minus the pile, so a pile of 26 gives -1 and the field has to be signed.
    QTest::newRow("26 left") << 26 << -1 << "1234";
    QTest::newRow("25 left") << 25 << 0 << "1234";
    QTest::newRow("5 left") << 5 << 20 << "1234";
    QTest::newRow("4 left") << 4 << 21 << "1234";
    QTest::newRow("3 left") << 3 << 22 << "123";
    QTest::newRow("2 left") << 2 << 23 << "12";
    QTest::newRow("1 left") << 1 << 24 << "1";
    QTest::newRow("0 left") << 0 << 25 << "";
    QTest::newRow("-1 left") << -1 << 26 << "";
}

void TestRule::buttonEnabled()
{
    QFETCH(int, sticksLeft);
    QFETCH(int, taken);
    QFETCH(QString, enabled);

    // Zero totals do not fit these piles, so the expected Taken can only come from SticksLeft.
    Match m = state(sticksLeft, 0, 0);
    // ButtonEnabled() also sets Taken, so it has to run before the next comparison.
    QCOMPARE(enabledTakes(m.ButtonEnabled()), enabled);
    QCOMPARE(m.Taken, taken);
}

void TestRule::verdict_data()
{
    QTest::addColumn<int>("sticksLeft");
    QTest::addColumn<int>("yourTotal");
    QTest::addColumn<int>("myTotal");
    QTest::addColumn<Verdict>("verdict");

    QTest::newRow("player odd, computer even") << 0 << 11 << 14 << Verdict::ComputerWins;
    QTest::newRow("player even, computer odd") << 0 << 14 << 11 << Verdict::PlayerWins;
    // Totals of 12 and 10, like 13 and 11 below, do not add up to 25 and so cannot end a real
    // match, but verdict() must still give the player the win.
    QTest::newRow("both even") << 0 << 12 << 10 << Verdict::PlayerWins;
    QTest::newRow("both odd") << 0 << 13 << 11 << Verdict::PlayerWins;
    // These totals would win for the computer, but a pile other than exactly 0, even a negative
    // one, gives no verdict.
    QTest::newRow("1 left") << 1 << 11 << 14 << Verdict::None;
    QTest::newRow("-1 left") << -1 << 11 << 14 << Verdict::None;
}

void TestRule::verdict()
{
    QFETCH(int, sticksLeft);
    QFETCH(int, yourTotal);
    QFETCH(int, myTotal);
    QFETCH(Verdict, verdict);

    QCOMPARE(state(sticksLeft, yourTotal, myTotal).verdict(), verdict);
}

void TestRule::verdictMessage_data()
{
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");

    const QStringList computer = QString(golden::computerWins.text).split("\r\n");
    const QStringList player = golden::playerWinsText("someone@example.net").split("\r\n");
    // Guards the indexing below: a failure returns before any row reads a missing second line.
    QCOMPARE(computer.size(), 2);
    QCOMPARE(player.size(), 2);
    QTest::newRow("computer wins")
        << Verdict::ComputerWins << golden::computerWins.title << computer[0] << computer[1];
    QTest::newRow("player wins") << Verdict::PlayerWins << golden::playerWinsTitle << player[0]
                                 << player[1];
}

void TestRule::verdictMessage()
{
    QFETCH(Verdict, verdict);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);

    // The address must be the same one the data slot used to build the player's expected text.
    const match::VerdictMessage message = match::verdictMessage(verdict, "someone@example.net");
    const QString text = QString::fromStdString(message.text);
    QCOMPARE(toQString(message.title), title);
    QCOMPARE(text.count("\r\n"), 1);
    QCOMPARE(text.split("\r\n"), QStringList({firstLine, secondLine}));
}

void TestRule::rangeError_data()
{
    QTest::addColumn<int>("sticksLeft");
    QTest::addColumn<int>("yourTotal");
    QTest::addColumn<int>("myTotal");
    QTest::addColumn<QString>("call");
    // The take handed to NumLeft or addYourTake, and the MyPick that takeMyPick moves.
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("operation");

    // Each row steps just over an edge: -32768 - 1 is below int16_t, 254 + 4 is 258 and 255 + 1 is
    // 256. The operation column names the step that fails, not the method called, so takeMyPick
    // can report either MyTotal or MyMove.
    QTest::newRow("pile below int16") << -32768 << 0 << 0 << "NumLeft" << 1 << "NumLeft";
    QTest::newRow("pile above int16") << 32767 << 0 << 0 << "NumLeft" << -1 << "NumLeft";
    QTest::newRow("YourTotal above 255") << 5 << 254 << 0 << "addYourTake" << 4 << "YourTotal";
    QTest::newRow("YourTotal below 0") << 5 << 0 << 0 << "addYourTake" << -1 << "YourTotal";
    QTest::newRow("MyTotal above 255") << 5 << 0 << 255 << "takeMyPick" << 1 << "MyTotal";
    QTest::newRow("computer's pile below int16")
        << -32768 << 0 << 0 << "takeMyPick" << 1 << "MyMove";
    // 25 + 32768 is 32793, above the int16_t limit of 32767.
    QTest::newRow("Taken above int16")
        << -32768 << 0 << 0 << "ButtonEnabled" << 0 << "ButtonEnabled";
}

void TestRule::rangeError()
{
    QFETCH(int, sticksLeft);
    QFETCH(int, yourTotal);
    QFETCH(int, myTotal);
    QFETCH(QString, call);
    QFETCH(int, argument);
    QFETCH(QString, operation);

    Match m = state(sticksLeft, yourTotal, myTotal, argument);
    // A marker value, so that a write to Taken before the exception would show.
    m.Taken = 99;
    const Match before = m;
    // Stays empty if nothing is thrown, which matches no row's operation.
    QString thrown;
    try {
        if (call == "NumLeft")
            m.NumLeft(static_cast<int16_t>(argument));
        else if (call == "addYourTake")
            m.addYourTake(argument);
        else if (call == "takeMyPick")
            m.takeMyPick();
        else
            m.ButtonEnabled();
    } catch (const match::RangeError& e) {
        thrown = e.operation();
    }

    QCOMPARE(thrown, operation);
    // The field the failed change was meant for keeps its value.
    if (operation == "NumLeft" || operation == "MyMove")
        QCOMPARE(m.SticksLeft, before.SticksLeft);
    else if (operation == "YourTotal")
        QCOMPARE(m.YourTotal, before.YourTotal);
    else if (operation == "MyTotal")
        QCOMPARE(m.MyTotal, before.MyTotal);
    else
        QCOMPARE(m.Taken, before.Taken);
}

void TestRule::everyMatchIsLostByThePlayer()
{
    Match m;
    m.reset();
    PlayOut out;
    TurnCheck check{out};
    // A false return means a check has already recorded its failure, so the partial totals are not
    // compared.
    if (!playout::playOut(m, check))
        return;

    // Each match ends on one side's take, so 700 and 576 add up to 1276. A table change that still
    // wins can shift these figures.
    QCOMPARE(out.matches, 1276);
    QCOMPARE(out.onPlayersTake, 700);
    QCOMPARE(out.onComputersTake, 576);
    QCOMPARE(out.minTakes, 4);
    QCOMPARE(out.maxTakes, 9);

    QStringList unmet;
    QSet<QString> cells;
    for (int r = 0; r < 6; ++r)
        for (bool odd : {true, false})
            cells.insert(cellName(RuleCell::Table::ChooseTake, r, odd));
    for (int left = 1; left <= match::maxTake; ++left)
        for (bool odd : {true, false})
            cells.insert(cellName(RuleCell::Table::Fourleft, left, odd));
    for (const QString& cell : std::as_const(cells))
        if (!out.metCells.contains(cell))
            unmet << cell;
    unmet.sort();
    // The faced positions rule these four out. "Fourleft 1 even" would need the player to leave
    // one stick while MyTotal is even, but that happens only from 5 left, where MyTotal is odd.
    // The list is sorted first because QSet has no fixed order.
    QCOMPARE(unmet, QStringList({"ChooseTake r=0 even", "ChooseTake r=1 even", "ChooseTake r=5 odd",
                                 "Fourleft 1 even"}));
    // Catches a recorded cell outside the 20 listed. subtract() changes metCells itself, so this
    // has to come after the lookups above.
    QVERIFY(out.metCells.subtract(cells).isEmpty());
}

// Runs without an application object, so a slot added here cannot count on an event loop.
QTEST_APPLESS_MAIN(TestRule)
#include "tst_rule.moc"
