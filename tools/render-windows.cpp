// SPDX-License-Identifier: MIT
// Renders each window of the game to a PNG, as the game starts, for looking at them without
// playing. --font-as-given puts back the application font the toolkit gave, which the game's
// start-up may name otherwise (bench/startup checks that every pixel stays the same).
//   render-windows [--font-as-given] OUTPUT_DIR [SCALE]
#include "match/frmtallix.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "windows/look.h"
#include "windows/sidewindows.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    const bool fontAsGiven = argc > 1 && std::strcmp(argv[1], "--font-as-given") == 0;
    char** args = argv + (fontAsGiven ? 1 : 0);
    const int count = argc - (fontAsGiven ? 1 : 0);
    if (count < 2 || count > 3) {
        std::fprintf(stderr, "usage: %s [--font-as-given] OUTPUT_DIR [SCALE]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (count == 3)
        qputenv("QT_SCALE_FACTOR", args[2]);
    QApplication app(argc, argv);
    const QFont given = QApplication::font();
    ui::prepareApplication(windows::application);
    if (fontAsGiven)
        QApplication::setFont(given);
    const QDir out(QString::fromLocal8Bit(args[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", args[1]);
        return 1;
    }

    ui::Session session;
    match::registerForms(session);
    windows::registerForms(session);
    for (const QString& name : session.names()) {
        ui::Form& form = session.form(name);
        form.show();
        QApplication::processEvents();
        const QString file = out.filePath(name + QStringLiteral(".png"));
        if (!form.window()->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
