// SPDX-License-Identifier: MIT
#include "match/frmtallix.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "windows/sidewindows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::prepareApplication({TALLIX_APP_ID, "tallix", ":/icons/skull-crossbones.svg"});
    ui::Session session;
    // Stops every event loop, also one a handler waits in behind a message box.
    QObject::connect(&session, &ui::Session::ended, &app, [] { QCoreApplication::exit(0); });
    match::registerForms(session);
    windows::registerForms(session);
    ui::show(QStringLiteral("frmTallix"));
    return session.hasEnded() ? 0 : QApplication::exec();
}
