// SPDX-License-Identifier: MIT
// The toolkit's floor: a main window of the same kind as the game's, with no game behind it.
// bench/startup measures the game's start-up against this program's.
#include "floorwindow.h"

#include "icons/renderings.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The game's icon as the game loads it: the PNG renderings of each size, decoded, and sent to
    // the X server.
    QIcon icon;
    for (const int size : ui::Renderings::sizes)
        icon.addPixmap(QPixmap(QStringLiteral(":/icons/skull-crossbones-%1.png").arg(size)));
    QApplication::setWindowIcon(icon);
    QMainWindow window;
    floorwindow::build(window);
    window.show();
    return QApplication::exec();
}
