// SPDX-License-Identifier: MIT
// The faces the windows' fonts resolve to on the fonts at hand, and the line that says when the
// faces the layouts were measured with are missing. CTest runs it on the machine's fonts and
// again on a set named by FONTCONFIG_FILE, TALLIX_FONT_SET naming the set: "package" (the
// package's fonts and DejaVu) or "dejavu" (DejaVu alone).
#include "support/game.h"
#include "ui/controls.h"
#include "ui/desktop/fontalias.h"
#include "windows/look.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using testsupport::arialFaces;
using testsupport::firstInstalled;
using testsupport::Game;
using testsupport::palatinoFaces;
using testsupport::palatinoLastResorts;

namespace {

QByteArray fontSet()
{
    return qgetenv("TALLIX_FONT_SET");
}

// A family as the toolkit names the face it shows: "Family [foundry]" where several foundries
// make one, as fonts-urw-base35's OpenType and Type 1 files do.
QString familyShown(const QFont& font)
{
    QString family = QFontInfo(font).family();
    if (const qsizetype bracket = family.indexOf(QLatin1String(" [")); bracket > 0)
        family.truncate(bracket);
    return family;
}

// The packages the line must name on this set of fonts.
QStringList expectedPackages()
{
    if (fontSet() == "package")
        return {};
    if (fontSet() == "dejavu")
        return {"fonts-liberation", "fonts-texgyre"};
    QStringList packages;
    if (firstInstalled(arialFaces).isEmpty())
        packages << "fonts-liberation";
    if (firstInstalled(palatinoFaces).isEmpty())
        packages << "fonts-texgyre";
    return packages;
}

// What is written to standard error while it lives.
class CaughtError
{
public:
    CaughtError()
    {
        QVERIFY(file_.open());
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~CaughtError() { restore(); }

    QString text()
    {
        restore();
        file_.seek(0);
        return QString::fromLocal8Bit(file_.readAll());
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    // First, before any game has started in this process.
    void missingFacesAreSaidOnce()
    {
        const QStringList packages = expectedPackages();
        QCOMPARE(ui::missingFontPackages(windows::faces), packages);
        CaughtError caught;
        {
            Game first;
            first.openEveryWindow();
        }
        Game second;
        second.openEveryWindow();
        const QString error = caught.text();
        if (packages.isEmpty()) {
            QCOMPARE(error, QString());
        } else {
            QCOMPARE(error.count(QLatin1Char('\n')), 1);
            QVERIFY(error.endsWith(QLatin1Char('\n')));
            QVERIFY2(error.startsWith("tallix: "), qPrintable(error));
            QVERIFY2(error.contains("install " + packages.join(" and ") + ")"), qPrintable(error));
        }
    }

    // Each font a window sets names one installed family and resolves to it, so fontconfig is
    // never asked for a family that is not installed (which has it sort every installed face).
    void everyFontIsInstalled_data()
    {
        QTest::addColumn<QString>("form");
        for (const QString& name : testsupport::formNames())
            QTest::newRow(name.toLatin1().constData()) << name;
    }
    void everyFontIsInstalled()
    {
        QFETCH(QString, form);
        Game game;
        game.openEveryWindow();
        const bool verse = form.startsWith("frmFragment");
        const QStringList wanted = verse ? palatinoFaces + palatinoLastResorts : arialFaces;
        const QString family = firstInstalled(wanted);
        const QStringList defaults = QApplication::font().families();
        int checked = 0;
        for (QWidget* widget : game.form(form).window()->client()->findChildren<QWidget*>()) {
            const QFont font = widget->font();
            if (font.families() == defaults)
                continue; // the toolkit's own font
            ++checked;
            const char* name = qPrintable(widget->objectName());
            if (family.isEmpty()) {
                QVERIFY2(font.families() == wanted, name); // fontconfig finds the nearest
                continue;
            }
            QVERIFY2(font.families() == QStringList{family}, name);
            QVERIFY2(QFontInfo(font).family() == family, name);
        }
        QVERIFY(checked > 0);
    }

    // The application's font names the face it shows from the start, so the toolkit never
    // looks for the fallbacks of an alias, which has fontconfig sort every installed font.
    void defaultFontNamesItsFace()
    {
        Game game;
        const QFont font = QApplication::font();
        QCOMPARE(familyShown(font), font.family());
    }

    // An alias gives way to the face the toolkit showed for it; a real family stays as named.
    void defaultFamilyOfAnAlias_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("alias");
        QTest::newRow("Sans Serif") << "Sans Serif" << true;
        QTest::newRow("sans-serif") << "sans-serif" << true;
        QTest::newRow("Serif") << "Serif" << true;
        QTest::newRow("monospace") << "monospace" << true;
        QTest::newRow("not a family") << "Tallix No Such Face" << true;
        QTest::newRow("installed")
            << firstInstalled(arialFaces + QStringList{"DejaVu Sans"}) << false;
    }
    void defaultFamilyOfAnAlias()
    {
        QFETCH(QString, family);
        QFETCH(bool, alias);
        QVERIFY2(!family.isEmpty(), "no family installed to try");
        const QFont saved = QApplication::font();
        const QFont asked(family, 9);
        const QFontInfo shown(asked);
        const QFontMetrics measured(asked);
        QApplication::setFont(asked);
        ui::useInstalledDefaultFamily();
        const QFont now = QApplication::font();
        QApplication::setFont(saved);

        if (!alias) {
            QCOMPARE(now.families(), QStringList{family});
            return;
        }
        QCOMPARE(familyShown(now), now.family());
        const QFontInfo face(now);
        QCOMPARE(face.family(), shown.family());
        QCOMPARE(face.styleName(), shown.styleName());
        QCOMPARE(face.pixelSize(), shown.pixelSize());
        const QString text = QStringLiteral("Tallix with Orvane! Play again? 0123456789");
        QCOMPARE(QFontMetrics(now).horizontalAdvance(text), measured.horizontalAdvance(text));
        QCOMPARE(QFontMetrics(now).height(), measured.height());
    }

    // Without the faces the game starts all the same, after its one line.
    void theGameGoesOnWithoutThem()
    {
        if (fontSet() != "dejavu")
            QSKIP("runs on DejaVu alone");
        QProcess tallix;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        tallix.setProcessEnvironment(environment);
        tallix.start(QStringLiteral(TALLIX_BINARY), QStringList{});
        QVERIFY(tallix.waitForStarted(10000));
        // The toolkit may say things of its own; the game's line is the one naming it.
        QByteArray error;
        auto said = [&error] {
            QByteArrayList lines;
            for (const QByteArray& line : error.split('\n')) {
                if (line.startsWith("tallix: "))
                    lines << line;
            }
            return lines;
        };
        const QDeadlineTimer deadline(20000);
        while (!error.contains("fonts-texgyre)\n") && tallix.state() == QProcess::Running &&
               !deadline.hasExpired()) {
            tallix.waitForReadyRead(100);
            error += tallix.readAllStandardError();
        }
        const bool running = tallix.state() == QProcess::Running;
        tallix.kill();
        tallix.waitForFinished(10000);
        QVERIFY2(running, error.constData());
        const QByteArrayList lines = said();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.front().startsWith("tallix: some texts may not fit") &&
                     lines.front().endsWith("(install fonts-liberation and fonts-texgyre)"),
                 error.constData());
    }
};

TALLIX_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
