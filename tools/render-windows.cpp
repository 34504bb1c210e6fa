// SPDX-License-Identifier: MIT
// Renders each window of the game to a PNG, for looking at them without playing.
//   render-windows OUTPUT_DIR [SCALE]
#include "match/frmtallix.h"
#include "ui/forms.h"
#include "windows/sidewindows.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

// Shows the forms of one session in turn and saves a grab of each window as its name plus ".png",
// printing the path, until one cannot be written. Both registerForms calls come before names() is
// read, because the loop visits what the session lists by then.
int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [SCALE]\n", argv[0]);
        return 2;
    }
    // A platform the user has set wins. Both variables must be in place before QApplication is
    // constructed, which is when Qt reads them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3)
        qputenv("QT_SCALE_FACTOR", argv[2]);
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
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
