// SPDX-License-Identifier: MIT
// Renders an SVG square: to a PNG at one size, for the icon sizes desktops look for, or, given any
// other file name, to the raw pixels the windows' icons are read from (ARGB32 as the machine
// stores it, rows top to bottom), which take nothing to decode: each size in turn, as listed.
//   render-icon SVG OUTPUT SIZE...
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QImage render(QSvgRenderer& svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString output = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool png = output.endsWith(QLatin1String(".png"));
    if (argc < 4 || (png && argc != 4)) {
        std::fprintf(stderr, "usage: %s SVG OUTPUT.png SIZE\n       %s SVG OUTPUT SIZE...\n",
                     argv[0], argv[0]);
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        sizes.push_back(std::atoi(argv[i]));
        if (sizes.back() <= 0) {
            std::fprintf(stderr, "cannot render %s at %s\n", argv[1], argv[i]);
            return 1;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot render %s\n", argv[1]);
        return 1;
    }
    bool written = false;
    if (png) {
        written = render(svg, sizes.front()).save(output);
    } else {
        QFile file(output);
        written = file.open(QIODevice::WriteOnly);
        for (const int size : sizes) {
            // The pixels a PNG of the same rendering decodes to.
            const QImage pixels = render(svg, size).convertToFormat(QImage::Format_ARGB32);
            written = written && file.write(reinterpret_cast<const char*>(pixels.constBits()),
                                            pixels.sizeInBytes()) == pixels.sizeInBytes();
        }
        written = written && file.flush();
    }
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
