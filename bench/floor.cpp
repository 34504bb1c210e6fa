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
    const QByteArray all =
        QResource(QStringLiteral(":/icons/skull-crossbones.argb32")).uncompressedData();
    qsizetype offset = 0;
    for (const int size : ui::Renderings::sizes) {
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(all.constData() + offset),
                                      size, size, QImage::Format_ARGB32)
                                   .copy()));
        offset += qsizetype(size) * size * 4;
    }
    QApplication::setWindowIcon(icon);
    QMainWindow window;
    floorwindow::build(window);
    window.show();
    return QApplication::exec();
}
