// SPDX-License-Identifier: MIT
// The toolkit's floor: a main window of the same kind as the game's, with no game behind it.
// bench/startup measures the game's start-up against this program's.
#include "floorwindow.h"

#include "icons/renderings.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The game's icon as the game loads it: the raw renderings of each size, read and sent to the
    // X server.
    QIcon icon;
    for (const int size : ui::Renderings::sizes) {
        QResource raw(QStringLiteral(":/icons/skull-crossbones-%1.argb32").arg(size));
        const QByteArray pixels = raw.uncompressedData();
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.constData()),
                                                 size, size, QImage::Format_ARGB32)
                                              .copy()));
    }
    QApplication::setWindowIcon(icon);
    QMainWindow window;
    floorwindow::build(window);
    window.show();
    return QApplication::exec();
}
