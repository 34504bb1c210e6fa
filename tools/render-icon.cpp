// SPDX-License-Identifier: MIT
// Renders an SVG square at SIZE pixels: to a PNG, for the icon sizes desktops look for, or, given
// any other file name, to the raw pixels the windows' icons are read from (ARGB32 as the machine
// stores it, rows top to bottom), which take nothing to decode.
//   render-icon SVG SIZE OUTPUT
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SVG SIZE OUTPUT\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (!svg.isValid() || size <= 0) {
        std::fprintf(stderr, "cannot render %s at %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    const QString output = QString::fromLocal8Bit(argv[3]);
    bool written = false;
    if (output.endsWith(QLatin1String(".png"))) {
        written = image.save(output);
    } else {
        // The pixels a PNG of the same rendering decodes to.
        const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
        QFile file(output);
        written = file.open(QIODevice::WriteOnly) &&
                  file.write(reinterpret_cast<const char*>(pixels.constBits()),
                             pixels.sizeInBytes()) == pixels.sizeInBytes() &&
                  file.flush();
    }
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
