// SPDX-License-Identifier: MIT
#include "match/frmtallix.h"
#include "ui/application.h"
#include "ui/commandline.h"
#include "ui/forms.h"
#include "windows/look.h"
#include "windows/names.h"
#include "windows/sidewindows.h"

#include <QApplication>

#include <cstdio>
#include <utility>

// Settles the command line first, then opens the application, runs one session inside it and
// closes the application with the session's exit status.
int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto commandLine = ui::parseCommandLine(
        arguments, {windows::application.name, TALLIX_VERSION, TALLIX_DESCRIPTION});
    // Answered before any application object exists, so this path never enters an event loop.
    if (!commandLine.run) {
        std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.error.toLocal8Bit().constData(), stderr);
        return commandLine.status;
    }

    auto app = ui::openApplication(commandLine.toolkitArguments, windows::application.name);
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLIX_VERSION));
    ui::prepareApplication(windows::application, commandLine.style);
    // Declared outside the block, whose end destroys the session and its forms while the
    // application still lives.
    int status = 0;
    {
        ui::Session session;
        // Stops every event loop, also one a handler waits in behind a message box.
        QObject::connect(&session, &ui::Session::ended, app.get(),
                         [] { QCoreApplication::exit(0); });
        match::registerForms(session);
        windows::registerForms(session);
        session.show(windows::formName(windows::Tallix));
        // An exit call made before the loop starts has no effect, so a session that ended during
        // show must skip exec or the program would keep waiting.
        status = session.hasEnded() ? 0 : QApplication::exec();
    }
    return ui::closeApplication(std::move(app), status);
}
