// SPDX-License-Identifier: MIT
// The toolkit's floor: a main window of the same kind as the game's, with no game behind it.
// bench/startup measures the game's start-up against this program's.
#include "floorwindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Any window with an SVG icon pays for the icon engine and for rendering it for the X server.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/skull-crossbones.svg")));
    QMainWindow window;
    floorwindow::build(window);
    window.show();
    return QApplication::exec();
}
