// SPDX-License-Identifier: MIT
// Starts as the game starts, then shows one side window for the first time in the process:
//   firstshow WINDOW
// or lists the side windows, one a line: firstshow --list
// bench/startup counts the instructions of showFirstTime() alone under callgrind
// (--toggle-collect), from the show to the window's first paint.
#include "match/frmtallix.h"
#include "paintwatch.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "windows/look.h"
#include "windows/names.h"
#include "windows/sidewindows.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// The pass that paints the window paints every dirty widget in it and flushes it.
[[gnu::noinline]] bool showFirstTime(ui::Session& session, const QString& name)
{
    PaintWatch watch(name);
    session.form(name).show();
    return watch.wait();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: firstshow WINDOW | --list\n", stderr);
        return 2;
    }
    const QString main = QString::fromLatin1(windows::formName(windows::Tallix).text);
    if (qstrcmp(argv[1], "--list") == 0) {
        ui::Session session;
        match::registerForms(session);
        windows::registerForms(session);
        for (const QString& name : session.names()) {
            if (name != main)
                std::printf("%s\n", qPrintable(name));
        }
        return 0;
    }
    QApplication app(argc, argv);
    ui::prepareApplication(windows::application);
    ui::Session session;
    match::registerForms(session);
    windows::registerForms(session);
    {
        PaintWatch watch(main);
        session.show(windows::formName(windows::Tallix));
        if (!watch.wait())
            return 1;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    if (!session.names().contains(name)) {
        std::fprintf(stderr, "firstshow: no window %s\n", argv[1]);
        return 2;
    }
    return showFirstTime(session, name) ? 0 : 1;
}
