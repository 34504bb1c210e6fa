// SPDX-License-Identifier: MIT
// A window keeps its exact size: neither maximising nor full screen takes hold, minimising does.
#include "support/game.h"

#include <QGuiApplication>
#include <QTest>

using testsupport::Game;
using testsupport::settle;
using testsupport::waitUntil;

// Puts real windows into a window state and checks what is left once events have settled. One test
// runs over rows of form, requested state and client size; the other opens the main form and
// minimises it. Each run builds its own Game, so no state carries over from one row to the next.
class TestWindowState : public QObject
{
    Q_OBJECT

private slots:
    void sizeIsKept_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("state");
        QTest::addColumn<QSize>("client");
        for (const auto& [form, client] :
             {std::pair{QStringLiteral("frmTallix"), QSize(416, 227)},
              std::pair{QStringLiteral("frmFragment1"), QSize(319, 251)}}) {
            // Two forms by two states make four rows; the state travels as an int and is turned
            // back into Qt::WindowStates in the test.
            QTest::addRow("%s maximised", qPrintable(form))
                << form << int(Qt::WindowMaximized) << client;
            QTest::addRow("%s full screen", qPrintable(form))
                << form << int(Qt::WindowFullScreen) << client;
        }
    }
    void sizeIsKept()
    {
        QFETCH(QString, form);
        QFETCH(int, state);
        QFETCH(QSize, client);
        Game game;
        game.form(form).show();
        ui::Window* window = game.form(form).window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setWindowState(Qt::WindowStates(state));
        settle();
        // The state may be taken up first and dropped later, so this polls instead of looking
        // once.
        QVERIFY(QTest::qWaitFor([&] {
            return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        }));
        // The outcome of the wait is not looked at here: after a timeout the comparison below
        // fails and prints both sizes.
        waitUntil([&] { return window->client()->size() == client; });
        QCOMPARE(window->client()->size(), client);
        QVERIFY(window->isVisible());
    }

    void minimisingStays()
    {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("xdg-shell tells a client nothing of its window being minimised");
        Game game;
        ui::Window* window = game.main().window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setWindowState(Qt::WindowMinimized);
        settle();
        QVERIFY(window->windowState() & Qt::WindowMinimized);
    }
};

TALLIX_TEST_MAIN(TestWindowState)
#include "tst_windowstate.moc"
