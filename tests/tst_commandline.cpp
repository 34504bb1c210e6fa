// SPDX-License-Identifier: MIT
// The installed program's command line, run as a user runs it where there is no display: over
// ssh, from cron, in a container. Every case runs the built executable with DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM unset unless the case sets them.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// An X display number that no server holds, so that connecting to it fails at once.
QString freeDisplay()
{
    for (int n = 170; n < 400; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
    return QStringLiteral(":399");
}

QProcessEnvironment withoutDisplay(const QStringList& settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    return environment;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // a pattern for the whole of standard output
        QTest::addColumn<QString>("error");  // the whole of standard error

        const QString usage = QStringLiteral(
            "Usage: tallix \\[options\\]\nTallix with Orvane!, a matchstick game\\.\n\n"
            "Options:\n  -h, --help .*\n  -v, --version .*\n.*-platform.*");
        const QString version = QStringLiteral("tallix %1\n").arg(TALLIX_VERSION);
        const QString display = freeDisplay();
        const QString noDisplay = QStringLiteral(
            "tallix: cannot open a display (DISPLAY and WAYLAND_DISPLAY are not set)\n");

        QTest::newRow("--help") << QStringList{"--help"} << QStringList{} << 0 << usage
                                << QString();
        QTest::newRow("-h") << QStringList{"-h"} << QStringList{} << 0 << usage << QString();
        QTest::newRow("--version") << QStringList{"--version"} << QStringList{} << 0
                                   << QRegularExpression::escape(version) << QString();
        QTest::newRow("-v") << QStringList{"-v"} << QStringList{} << 0
                            << QRegularExpression::escape(version) << QString();
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unknown option '--frobnicate'; try 'tallix --help'\n");
        QTest::newRow("unknown single-dash option")
            << QStringList{"-x"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unknown option '-x'; try 'tallix --help'\n");
        QTest::newRow("unknown option after a good one")
            << QStringList{"-reverse", "--frobnicate=3"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unknown option '--frobnicate=3'; try 'tallix --help'\n");
        QTest::newRow("positional argument")
            << QStringList{"savegame"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unexpected argument 'savegame'; try 'tallix --help'\n");
        QTest::newRow("argument after --")
            << QStringList{"--", "-v"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: unexpected argument '-v'; try 'tallix --help'\n");
        QTest::newRow("toolkit option without its value")
            << QStringList{"-style"} << QStringList{} << 1 << QString()
            << QStringLiteral("tallix: missing value after '-style'; try 'tallix --help'\n");

        QTest::newRow("no display")
            << QStringList{} << QStringList{} << 1 << QString() << noDisplay;
        QTest::newRow("no display, X11 asked for")
            << QStringList{"-platform", "xcb"} << QStringList{} << 1 << QString() << noDisplay;
        QTest::newRow("a display with no server")
            << QStringList{} << QStringList{"DISPLAY=" + display} << 1 << QString()
            << QStringLiteral("tallix: cannot open a display (no X server answers at DISPLAY=%1)\n")
                   .arg(display);
        QTest::newRow("no usable platform plugin")
            << QStringList{} << QStringList{"DISPLAY=" + display, "QT_QPA_PLATFORM=nosuch"} << 1
            << QString()
            << QStringLiteral("tallix: cannot open a display (no Qt platform plugin \"nosuch\")\n");
        // The toolkit's own options pass the parser and reach the toolkit.
        QTest::newRow("toolkit options")
            << QStringList{"-style", "Fusion", "-reverse", "-platform", "nosuch"}
            << QStringList{"DISPLAY=" + display} << 1 << QString()
            << QStringLiteral("tallix: cannot open a display (no Qt platform plugin \"nosuch\")\n");
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QProcess tallix;
        tallix.setProcessEnvironment(withoutDisplay(environment));
        tallix.start(QStringLiteral(TALLIX_BINARY), arguments);
        QVERIFY2(tallix.waitForFinished(30000), "the program did not end");
        QCOMPARE(tallix.exitStatus(), QProcess::NormalExit);
        const QString printed = QString::fromLocal8Bit(tallix.readAllStandardOutput());
        const QString error = QString::fromLocal8Bit(tallix.readAllStandardError());
        QTEST(error, "error");
        QFETCH(QString, output);
        const QRegularExpression whole(QRegularExpression::anchoredPattern(output),
                                       QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(whole.match(printed).hasMatch(), qPrintable(printed));
        QTEST(tallix.exitCode(), "status");
    }

    // With a platform that needs no display, the toolkit's options start the game as usual.
    void toolkitOptionsStartTheGame()
    {
        QProcess tallix;
        tallix.setProcessEnvironment(withoutDisplay({}));
        tallix.start(QStringLiteral(TALLIX_BINARY),
                     {"-platform", "offscreen", "-style", "Fusion", "-reverse"});
        QVERIFY(tallix.waitForStarted());
        QVERIFY2(!tallix.waitForFinished(1500),
                 qPrintable(QString::fromLocal8Bit(tallix.readAllStandardError())));
        tallix.kill();
        tallix.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
