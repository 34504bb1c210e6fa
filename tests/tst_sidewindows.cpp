// SPDX-License-Identifier: MIT
// The rules window, the five fragment windows and the routes into them.
#include "support/game.h"
#include "support/golden.h"
#include "support/platform.h"
#include "support/routes.h"
#include "ui/controls.h"
#include "windows/frmfragment.h"

#include <QAction>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

using testsupport::Box;
using testsupport::Game;
using testsupport::Route;
using testsupport::settle;

namespace {

// The byte array made by toLatin1() is a temporary that lasts until the end of the return
// statement, so control() gets a pointer that is valid for the call and no longer. Tests that
// fetch a column called textBox have a local variable of that name hiding this function, which is
// why they call it as ::textBox.
ui::TextBox* textBox(Game& game, const QString& form, const QString& name)
{
    return game.form(form).control<ui::TextBox>(name.toLatin1().constData());
}

// Text of n lines joined by CR LF holds n - 1 of these pairs, so callers compare the result with a
// line count less one.
int lineBreaks(const QString& text)
{
    return int(text.count("\r\n"));
}

// A CR or LF that is not part of a CR LF: a line break the game did not mean.
int strayBreaks(const QString& text)
{
    // The pairs are taken out of a copy first, and each CR or LF still there then counts once:
    // "a\r\nb\nc" becomes "ab\nc" and gives 1.
    return int(QString(text).remove("\r\n").count(QRegularExpression("[\r\n]")));
}

// Looked up during static initialisation, before a test or an application object exists, and then
// read by several tests of the rules window.
const golden::Window goldenRules = golden::window("frmRules");

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data to fill its rows. fragmentRows() stands outside the slots section, so it is not run as a
// test; the data functions of the fragment tests call it to share one table. A test that needs
// windows builds its own Game on the stack, so its destructor also runs when a failed check
// returns early.
class TestSideWindows : public QObject
{
    Q_OBJECT

    void fragmentRows()
    {
        // QFETCH and QTEST find a column by its name and need its exact type, and the values
        // streamed into a row must come in this order. A column added here therefore needs a value
        // in the same place in the addRow() call below.
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("textBox");
        QTest::addColumn<QRect>("textBoxBox");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("buttonCaption");
        QTest::addColumn<QRect>("buttonBox");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<QString>("closingTitle");
        QTest::addColumn<QString>("closingText");
        QTest::addColumn<bool>("closingEnds");

        // One row for each fragment window the game has, with what it must look like.
        QStringList expected;
        // A window counts as a fragment window when its golden record has a closing title; the
        // others are left out of the expected names.
        for (const golden::Window& w : golden::windows()) {
            if (w.closing.title)
                expected.append(w.name);
        }
        QStringList rows;
        // The rows are driven by the program's own records, while the golden data supplies what
        // each window must look like.
        for (const windows::FragmentRecord& record : windows::fragmentRecords()) {
            const golden::Window w = golden::window(QString::fromLatin1(record.name.text));
            // The first text box and the first button of the golden record stand for the verse box
            // and the command button. Listing another one ahead of them would change what the
            // fragment tests check.
            const golden::Control& text = golden::first(w, golden::Kind::TextBox);
            const golden::Control& button = golden::first(w, golden::Kind::Button);
            // The result of routeTo() is dereferenced here, so each fragment window needs a route
            // that leads to it.
            QTest::addRow("%s", w.name)
                << *testsupport::routeTo(w.name) << w.name << text.name << text.box.toPixels()
                << button.name << button.caption << button.box.toPixels() << w.textLength << w.lines
                << w.firstLine << w.lastLine << w.closing.title << golden::shown(w.closing.text)
                << w.closingEnds;
            rows.append(w.name);
        }
        // Lists are compared by position: a record that is missing, surplus or out of order fails
        // here.
        QCOMPARE(rows, expected);
    }

private slots:
    void rulesText()
    {
        Game game;
        game.trigger("mnuGame");
        const QString text = textBox(game, "frmRules", "txtRules")->text();
        QCOMPARE(text.size(), goldenRules.textLength);
        QVERIFY(text.startsWith("    Since ancient times, this method has been used by two"));
        QVERIFY(text.endsWith("'to tallix with somebody'. Varnak the Great and Tolum Zhar were "
                              "masters of this method."));
        // Four paragraphs have three gaps of two breaks, six in all, so with no break inside a
        // paragraph the golden line count has to be 7.
        const QStringList paragraphs = text.split("\r\n\r\n");
        QCOMPARE(paragraphs.size(), 4);
        // Every line break is CR LF, and only the empty lines between paragraphs break.
        QCOMPARE(lineBreaks(text), goldenRules.lines - 1);
        QCOMPARE(strayBreaks(text), 0);
        // The first paragraph is indented by four spaces, the other three by exactly five: their
        // sixth character must not be a space.
        QVERIFY(paragraphs[0].startsWith("    S"));
        for (int i = 1; i < 4; ++i)
            QVERIFY(paragraphs[i].startsWith("     ") && paragraphs[i][5] != ' ');
        // The two spaces after "stones," belong to the text. They are the one pair left to count
        // below once the indents are stripped; \s matches CR and LF too, so a single match there
        // takes the second break of a gap together with the indent after it.
        QVERIFY(text.contains("(i.e. Neanderthals used stones,  Romans used candles and the "
                              "Mediaevals used matchsticks.) the number has"));
        QVERIFY(paragraphs[1].endsWith("now, I shall be using them to explain the rules."));
        QVERIFY(paragraphs[2].endsWith("matchsticks at the end of the game."));
        // The only double space apart from the indents.
        QCOMPARE(QString(text).remove(QRegularExpression("(^|\r\n)\\s+")).count("  "), 1);
    }

    void rulesWindow()
    {
        Game game;
        game.trigger("mnuGame");
        ui::Form& form = game.form("frmRules");
        QVERIFY(form.isVisible());
        ui::TextBox* box = textBox(game, "frmRules", "txtRules");
        QCOMPARE(box->geometry(), golden::control("frmRules", "txtRules").box.toPixels());
        QVERIFY(box->isReadOnly());
        // A read-only box can still let the player select text with the mouse, and this flag is
        // what allows it.
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(box->frameShape(), QFrame::NoFrame);
        // The viewport is the child widget that paints the area behind the text, so the background
        // role is read there and not from the box.
        QCOMPARE(box->viewport()->backgroundRole(), QPalette::Button);
        QCOMPARE(box->font().pixelSize(), 16);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        auto* letsGo = game.control<QPushButton>("frmRules", "cmdLetsgo");
        const golden::Control expected = golden::control("frmRules", "cmdLetsgo");
        QCOMPARE(letsGo->geometry(), expected.box.toPixels());
        QCOMPARE(letsGo->text(), QString(expected.caption));
        QCOMPARE(letsGo->font().pixelSize(), 12);

        // Typing changes nothing.
        box->setFocus();
        QTest::keyClicks(box, "abc");
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text().size(), goldenRules.textLength);
        // The plain text has one character for each break where text() has two, so it is shorter
        // by the number of breaks: seven lines would lose six characters.
        QCOMPARE(box->toPlainText().size(), goldenRules.textLength - (goldenRules.lines - 1));
    }

    // Three things show that the loaded window is used again: the same window pointer, the same
    // text box pointer, and a scroll position still at 2, where a newly loaded window starts at 0.
    void rulesShownTwiceIsOneWindow()
    {
        Game game;
        game.trigger("mnuGame");
        ui::Form& rules = game.form("frmRules");
        QWidget* window = rules.window();
        ui::TextBox* box = textBox(game, "frmRules", "txtRules");
        box->resize(box->width(), 60); // enough text to scroll
        // QPlainTextEdit scrolls by lines, and setValue() clamps to the bar's range. The box is
        // made low first so that the range reaches 2.
        box->verticalScrollBar()->setValue(2);
        game.trigger("mnuGame");
        QCOMPARE(rules.window(), window);
        QCOMPARE(textBox(game, "frmRules", "txtRules"), box);
        QCOMPARE(box->verticalScrollBar()->value(), 2);
        QCOMPARE(game.visible(), (QStringList{"frmTallix", "frmRules"}));
    }

    void rulesClose_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("left");
        // After take(1) the count reads 23: the player's one and one more are gone from 25.
        // Closing the rules must leave that alone, while New starts a match again at 25 and closes
        // the rules on the way.
        QTest::newRow("Let's Go!") << Route::LetsGo << "23";
        QTest::newRow("close box") << Route::RulesCloseBox << "23";
        QTest::newRow("New") << Route::New << "25";
    }
    void rulesClose()
    {
        QFETCH(Route, route);
        Game game;
        game.take(1);
        QVERIFY(follow(game, Route::Rules));
        // A QPointer becomes null when its widget is destroyed, so the check below shows that the
        // old window is deleted and not merely hidden.
        QPointer<QWidget> old = game.form("frmRules").window();
        QVERIFY(follow(game, route));
        QVERIFY(!game.form("frmRules").isLoaded());
        QVERIFY(old.isNull());
        QVERIFY(!game.ended());
        QVERIFY(game.boxes.take().isEmpty());
        QCOMPARE(game.visible(), QStringList{"frmTallix"});
        QTEST(game.text("lblNumberLeft"), "left");

        // Opened again: a new window with the whole text from its start.
        game.trigger("mnuGame");
        QVERIFY(game.form("frmRules").window() != nullptr);
        QCOMPARE(textBox(game, "frmRules", "txtRules")->text().size(), goldenRules.textLength);
        QCOMPARE(textBox(game, "frmRules", "txtRules")->verticalScrollBar()->value(), 0);
    }

    // The end of a match puts frmPlayAgain in the place of frmTallix; the rules window takes no
    // part in that exchange and has to stay visible.
    void rulesStayOpenAcrossTheEndOfAMatch()
    {
        Game game;
        game.trigger("mnuGame");
        game.playToVerdict();
        // The message boxes of the match itself do not matter here, so the result is dropped.
        game.boxes.take();
        QCOMPARE(game.visible(), (QStringList{"frmPlayAgain", "frmRules"}));
        QVERIFY(!game.ended());
    }

    void fragmentWindow_data() { fragmentRows(); }
    void fragmentWindow()
    {
        QFETCH(Route, route);
        QFETCH(QString, form);
        Game game;
        prepare(game, route);
        // Read after prepare() and before follow(), so the comparison shows that the route adds
        // exactly one window, at the end of the list, and hides none.
        const QStringList before = game.visible();
        QVERIFY(follow(game, route));
        QCOMPARE(game.visible(), QStringList(before) << form);
        QVERIFY(game.boxes.take().isEmpty());

        ui::Window* window = game.form(form).window();

        QFETCH(QString, textBox);
        ui::TextBox* box = ::textBox(game, form, textBox);
        QVERIFY(box);
        QTEST(box->geometry(), "textBoxBox");
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->frameShape(), QFrame::NoFrame);
        // The mouse is over the viewport, so its cursor is the one the player sees; a text edit
        // would otherwise show an I-beam there.
        QCOMPARE(box->viewport()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(box->font().bold() && box->font().italic());
        QCOMPARE(box->font().pixelSize(), 16);
        // Palatino Linotype where it is installed, else the first stand-in that is.
        const QStringList palatino = testsupport::palatinoFaces + testsupport::palatinoLastResorts;
        const QString family = testsupport::firstInstalled(palatino);
        // An empty family means that none of the faces is installed. The font is then expected to
        // keep the whole list of names, so the test also works on such a machine.
        QCOMPARE(box->font().families(), family.isEmpty() ? palatino : QStringList{family});

        QFETCH(QString, button);
        auto* cmd = game.form(form).control<QPushButton>(button.toLatin1().constData());
        QVERIFY(cmd);
        QTEST(cmd->text(), "buttonCaption");
        QTEST(cmd->geometry(), "buttonBox");
        QVERIFY(cmd->font().bold() && cmd->font().italic());
        QCOMPARE(cmd->font().pixelSize(), 11);
        // A push button does not wrap its caption, so the text has to be narrower than the button
        // in whichever font was found.
        QVERIFY(QFontMetrics(cmd->font()).horizontalAdvance(cmd->text()) < cmd->width());
        // The bottom() of a QRect is its last row, top + height - 1. A box with top 0 and height
        // 100 ends at 99, so a button at 100 passes and one that overlaps does not.
        QVERIFY(cmd->geometry().top() > box->geometry().bottom());
        // A widget's geometry is in its parent's coordinates, so the button is compared with the
        // client area's rect(), which starts at 0,0.
        QVERIFY(window->client()->rect().contains(cmd->geometry()));
    }

    void verse_data() { fragmentRows(); }
    void verse()
    {
        QFETCH(Route, route);
        QFETCH(QString, form);
        QFETCH(QString, textBox);
        QFETCH(int, lines);
        Game game;
        prepare(game, route);
        QVERIFY(follow(game, route));
        ui::TextBox* box = ::textBox(game, form, textBox);
        const QString text = box->text();
        // The size is cast because QTEST compares it with a column of type int.
        QTEST(int(text.size()), "length");
        QCOMPARE(lineBreaks(text), lines - 1);
        QCOMPARE(strayBreaks(text), 0);
        // A break after the last line could make up for one missing elsewhere in the count above,
        // so it is ruled out by itself.
        QVERIFY(!text.endsWith("\r\n"));
        QVERIFY(!text.endsWith(' '));
        const QStringList split = text.split("\r\n");
        QTEST(split.first(), "firstLine");
        QTEST(split.last(), "lastLine");
        // A null QString equals an empty one, so this counts the empty lines: two in the fifth
        // fragment and none in the others.
        QCOMPARE(split.count(QString()), form == "frmFragment5" ? 2 : 0);
        // Every line fits the box's width: nothing wraps or hides.
        const QFontMetrics metrics(box->font());
        // The document keeps its margin on both sides of the text. A viewport 300 wide with a
        // margin of 4 leaves 292 for a line.
        const int room = box->viewport()->width() - 2 * int(box->document()->documentMargin());
        for (const QString& line : split)
            QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
        // Six lines with a spacing of 20 need 120 pixels. These boxes show no scroll bars, so the
        // whole verse has to fit the height.
        QVERIFY(metrics.lineSpacing() * lines <= box->viewport()->height());
    }

    // Lines are joined by position: equal lines, such as the fifth verse's empty ones, each
    // get their own break.
    void verseLinesJoined_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("joined");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("one") << QStringList{"x"} << "x";
        QTest::newRow("two") << QStringList{"a", "b"} << "a\r\nb";
        // Three lines need two breaks whatever they hold; with the first two lines empty, both
        // breaks come before the x.
        QTest::newRow("two empty, then a line") << QStringList{"", "", "x"} << "\r\n\r\nx";
        QTest::newRow("empty around a line") << QStringList{"", "x", ""} << "\r\nx\r\n";
        QTest::newRow("equal lines") << QStringList{"a", "a", "a"} << "a\r\na\r\na";
    }
    void verseLinesJoined()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, joined);
        // The record works with plain pointers, so storage owns the bytes and outlives both calls
        // below. The pointers are taken in a second pass, when the vector has stopped growing.
        std::vector<QByteArray> storage;
        for (const QString& line : lines)
            storage.push_back(line.toUtf8());
        std::vector<const char*> pointers;
        for (const QByteArray& line : storage)
            pointers.push_back(line.constData());
        // This is a copy of a real record, so the program's own table stays as it is. Verse and
        // closing text get the same lines because both must be joined in the same way.
        windows::FragmentRecord record = windows::fragmentRecords().front();
        record.verse = pointers;
        record.closingText = pointers;
        QCOMPARE(windows::FrmFragment::verse(record), joined);
        QCOMPARE(windows::FrmFragment::closingText(record), joined);
    }

    // With literals, which a compiler may merge when they are equal.
    void verseOfEqualLiterals()
    {
        // Equal literals may share one address. Code that recognised the first line by its pointer
        // would then take the second empty line for the first as well and lose a break.
        static constexpr const char* lines[] = {"", "", "x"};
        windows::FragmentRecord record = windows::fragmentRecords().front();
        record.verse = lines;
        QCOMPARE(windows::FrmFragment::verse(record), QString("\r\n\r\nx"));
    }

    void routeAgainOpensNoSecondWindow_data() { fragmentRows(); }
    void routeAgainOpensNoSecondWindow()
    {
        QFETCH(Route, route);
        QFETCH(QString, form);
        QFETCH(QString, textBox);
        Game game;
        prepare(game, route);
        QVERIFY(follow(game, route));
        QWidget* window = game.form(form).window();
        ::textBox(game, form, textBox)->setText("marker"); // a Load run again would replace it
        QVERIFY(follow(game, route));
        QCOMPARE(game.form(form).window(), window);
        QCOMPARE(::textBox(game, form, textBox)->text(), QString("marker"));
        // The equal pointer does not rule out a second window created beside the first, so the
        // top-level widgets with this object name are counted too.
        const auto windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [&](QWidget* w) { return w->objectName() == form; }),
                 1);
    }

    void buttonEndsTheGameSilently_data() { fragmentRows(); }
    // The button ends the game outright: nothing stays loaded and no message box appears, whereas
    // the close box brings the closing message. The second fragment, open in most rows, must stay
    // silent too.
    void buttonEndsTheGameSilently()
    {
        QFETCH(Route, route);
        QFETCH(QString, form);
        QFETCH(QString, button);
        Game game;
        prepare(game, route);
        QVERIFY(follow(game, route));
        if (route != Route::No) // another fragment with a closing message is open too
            QVERIFY(follow(game, Route::End));
        QTest::mouseClick(game.form(form).control<QPushButton>(button.toLatin1().constData()),
                          Qt::LeftButton);
        settle();
        QVERIFY(game.ended());
        QVERIFY(game.boxes.take().isEmpty());
        QVERIFY(game.loaded().isEmpty());
    }

    void closeBoxShowsTheClosingMessage_data() { fragmentRows(); }
    void closeBoxShowsTheClosingMessage()
    {
        QFETCH(Route, route);
        QFETCH(QString, form);
        QFETCH(QString, closingTitle);
        QFETCH(QString, closingText);
        QFETCH(bool, closingEnds);
        Game game;
        prepare(game, route);
        const QStringList before = game.visible();
        QVERIFY(follow(game, route));
        testsupport::requestClose(game.form(form).window());
        settle();
        // The whole list is compared, so exactly one box with this title and text is allowed.
        QCOMPARE(game.boxes.take(), (QList<Box>{Box{closingTitle, closingText}}));
        QCOMPARE(game.ended(), closingEnds);
        // A fragment that does not end the game must leave things as they were before the route:
        // its form unloaded and the same windows visible.
        if (!closingEnds) {
            QVERIFY(!game.form(form).isLoaded());
            QCOMPARE(game.visible(), before);
        }
    }

    void closingFragment4ShowsOnlyItsOwnMessage()
    {
        Game game;
        // Preparing this route leaves frmPlayAgain and frmFragment4 open, and following it adds
        // frmFragment5. Closing the fourth ends the game and takes the fifth along, whose own
        // message must not appear, hence one box in all.
        prepare(game, Route::Fragment4DblClick);
        QVERIFY(follow(game, Route::Fragment4DblClick));
        QCOMPARE(game.visible(), (QStringList{"frmPlayAgain", "frmFragment4", "frmFragment5"}));
        testsupport::requestClose(game.form("frmFragment4").window());
        settle();
        QCOMPARE(game.boxes.take().size(), 1);
        QVERIFY(game.ended());
    }

    // Closing fragment 1 leaves frmPlayAgain in place. NO can then open the fragment again with
    // its full text, and YES starts a match at 25 while the fragment stays open.
    void fragment1ReturnsAndThePlayerCanStillPlayOn()
    {
        Game game;
        prepare(game, Route::No);
        QVERIFY(follow(game, Route::No));
        testsupport::requestClose(game.form("frmFragment1").window());
        settle();
        game.boxes.take();
        QCOMPARE(game.visible(), QStringList{"frmPlayAgain"});
        QVERIFY(follow(game, Route::No));
        QCOMPARE(::textBox(game, "frmFragment1", "txtFragment1")->text().size(),
                 golden::window("frmFragment1").textLength);
        QVERIFY(follow(game, Route::Yes));
        QCOMPARE(game.visible(), (QStringList{"frmTallix", "frmFragment1"}));
        QCOMPARE(game.text("lblNumberLeft"), QString("25"));
    }

    // The same choice as for the play-again window: no window left to see ends the game.
    void closingFragment1WithNothingElseVisibleEndsTheGame()
    {
        Game game;
        prepare(game, Route::No);
        QVERIFY(follow(game, Route::No));
        // The game goes on after this close because fragment 1 is still visible. When that closes
        // as well no window can be seen, so the game ends after the one closing message.
        testsupport::requestClose(game.form("frmPlayAgain").window());
        settle();
        QVERIFY(!game.ended());
        testsupport::requestClose(game.form("frmFragment1").window());
        settle();
        QCOMPARE(game.boxes.take().size(), 1);
        QVERIFY(game.ended());
    }

    void fragment1ButtonTakesTheFocusFirst()
    {
        Game game;
        prepare(game, Route::No);
        QVERIFY(follow(game, Route::No));
        QWidget* window = game.form("frmFragment1").window();
        // QApplication::focusWidget() is null unless a window of the application is active, so the
        // window has to be active before the focus is checked.
        ACTIVATE_OR_SKIP(window);
        QCOMPARE(QApplication::focusWidget(), game.control<QWidget>("frmFragment1", "cmdSeeya"));
        // Space presses a focused push button, so the end of the game shows that the button really
        // takes the key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        QVERIFY(game.ended());
        QVERIFY(game.boxes.take().isEmpty());
    }

    void endMidMatchKeepsTheMatchGoing_data()
    {
        QTest::addColumn<Route>("route");
        QTest::newRow("menu") << Route::End;
        QTest::newRow("F9") << Route::EndKey;
    }
    void endMidMatchKeepsTheMatchGoing()
    {
        QFETCH(Route, route);
        Game game;
        game.take(2);
        FOLLOW_OR_SKIP(game, route);
        QCOMPARE(game.visible(), (QStringList{"frmTallix", "frmFragment2"}));
        // The player's 2 and 4 more are gone from 25, which leaves 19.
        QCOMPARE(game.text("lblNumberLeft"), QString("19"));
        QVERIFY(!game.ended());
        game.take(1);
        // The 2 taken before the fragment opened and the 1 taken after it add up to 3: the score
        // runs on.
        QCOMPARE(game.text("lblYou"), QString("3"));
    }

    // Only the free area's double-click is the window's own.
    void doubleClicks_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QPoint>("where");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("ended");
        // The field opened names the windows that the double-click adds. Since ended defaults to
        // false, only the row that ends the game spells it out.
        struct Row
        {
            const char* tag;
            const char* form;
            QPoint where;
            QStringList opened;
            bool ended = false;
        };
        const Row rows[] = {
            {"play-again free area", "frmPlayAgain", testsupport::playAgainFree, {"frmFragment4"}},
            {"play-again left strip", "frmPlayAgain", {10, 50}, {"frmFragment4"}},
            {"play-again label", "frmPlayAgain", testsupport::playAgainLabel, {"frmFragment3"}},
            {"fragment 4 free area", "frmFragment4", testsupport::fragment4Free, {"frmFragment5"}},
            {"fragment 4 right strip", "frmFragment4", {360, 60}, {"frmFragment5"}},
            {"fragment 4 text box", "frmFragment4", {100, 50}, {}},
            // Its first click presses the button.
            {"fragment 4 button", "frmFragment4", {180, 140}, {}, true},
        };
        for (const Row& row : rows)
            QTest::addRow("%s", row.tag) << row.form << row.where << row.opened << row.ended;
    }
    void doubleClicks()
    {
        QFETCH(QString, form);
        QFETCH(QPoint, where);
        QFETCH(QStringList, opened);
        Game game;
        // A double-click on frmFragment4 needs that window open already, which preparing its own
        // route sees to. The other rows use frmPlayAgain.
        prepare(game, form == "frmFragment4" ? Route::Fragment4DblClick : Route::PlayAgainDblClick);
        const QStringList before = game.visible();
        testsupport::doubleClick(game.form(form).window()->client(), where);
        settle();
        QFETCH(bool, ended);
        // The end is compared first. In a row that ends the game the window list is left
        // unchecked, so its empty opened value has no meaning.
        QCOMPARE(game.ended(), ended);
        if (!ended)
            QCOMPARE(game.visible(), QStringList(before) << opened);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the code that moc generates for it is
// included below, after the definition.
TALLIX_TEST_MAIN(TestSideWindows)
#include "tst_sidewindows.moc"
