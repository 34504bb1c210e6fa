// SPDX-License-Identifier: MIT
// A window keeps its exact size: neither maximising nor full screen takes hold. Minimising takes
// hold where the window has a minimise button, and is undone where it has none.
#include "support/game.h"
#include "support/golden.h"
#include "support/routes.h"
#include "ui/desktop/messagebox.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

using testsupport::Game;
using testsupport::settle;
using testsupport::waitUntil;

// Puts real windows into window states through the window system and checks what they look like
// once things have calmed down. The tests share no state: each row builds its own game or box,
// waits for its window to be exposed, requests one state, lets events settle and then checks the
// flags. Both data functions feed the test of the same name, one row for each window and state or
// each window.
class TestWindowState : public QObject
{
    Q_OBJECT

private slots:
    void sizeIsKept_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("state");
        QTest::addColumn<QSize>("client");
        // Two forms times two states make four rows, such as "frmTallix maximised", which expects
        // a client area of 416 by 227.
        for (const auto& [form, client] :
             {std::pair{QStringLiteral("frmTallix"), QSize(416, 227)},
              std::pair{QStringLiteral("frmFragment1"), QSize(319, 251)}}) {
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
        // The state travels through the row as an int and becomes a flag set again here. The
        // window is exposed first, so the request concerns one that is already on screen.
        window->setWindowState(Qt::WindowStates(state));
        settle();
        // Both flags are tested together, so trading one state for the other does not pass.
        QVERIFY(QTest::qWaitFor([&] {
            return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        }));
        // The outcome of this wait is dropped on purpose: the comparison after it fails with both
        // the actual and the expected size.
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
        // Checked once after settling rather than waited for: the flag is set by the request
        // itself, so a wait would end at once and miss a later undoing.
        QVERIFY(window->windowState() & Qt::WindowMinimized);
    }

    // Some window managers offer minimise on every window; a window without the button, as the
    // play-again window that stands alone once the main window is hidden, comes back at once.
    void minimisingWithoutTheButtonIsUndone_data()
    {
        QTest::addColumn<QString>("form");
        for (const golden::Window& w : golden::windows()) {
            if (!w.minimize)
                QTest::newRow(w.name) << QString(w.name);
        }
    }
    void minimisingWithoutTheButtonIsUndone()
    {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("xdg-shell tells a client nothing of its window being minimised");
        QFETCH(QString, form);
        Game game;
        // A false answer ends the row here, before the form's window is asked for.
        QVERIFY(testsupport::reach(game, form));
        ui::Window* window = game.form(form).window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setWindowState(Qt::WindowMinimized);
        settle();
        // The flag may clear before the window is exposed again, so both are awaited together. The
        // separate checks below then tell which of them failed.
        waitUntil([&] {
            return !(window->windowState() & Qt::WindowMinimized) &&
                   window->windowHandle()->isExposed();
        });
        QVERIFY(!(window->windowState() & Qt::WindowMinimized));
        QVERIFY(window->windowHandle()->isExposed());
    }

    // A box waits for its answer: it cannot go out of sight either.
    void boxMinimisingIsUndone()
    {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("xdg-shell tells a client nothing of its window being minimised");
        // The box is shown with show(), which returns at once, so the test can go on while the box
        // is still unanswered.
        ui::MessageBox box;
        box.setText(QStringLiteral("Minimised?"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setWindowState(Qt::WindowMinimized);
        settle();
        waitUntil([&] {
            return !(box.windowState() & Qt::WindowMinimized) && box.windowHandle()->isExposed();
        });
        QVERIFY(!(box.windowState() & Qt::WindowMinimized));
        QVERIFY(box.windowHandle()->isExposed());
    }
};

TALLIX_TEST_MAIN(TestWindowState)
#include "tst_windowstate.moc"
