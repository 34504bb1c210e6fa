// SPDX-License-Identifier: MIT
// Compares the PNG files of two folders pixel by pixel, one line a file; exits 1 unless every
// file of the first has its twin, of the same size and pixels, in the second.
//   samepixels FIRST_DIR SECOND_DIR
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIRST_DIR SECOND_DIR\n", argv[0]);
        return 2;
    }
    const QDir first(QString::fromLocal8Bit(argv[1]));
    const QDir second(QString::fromLocal8Bit(argv[2]));
    const QStringList files = first.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    bool same = !files.isEmpty();
    for (const QString& file : files) {
        const QImage a = QImage(first.filePath(file)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(second.filePath(file)).convertToFormat(QImage::Format_ARGB32);
        if (a.isNull() || b.isNull() || a.size() != b.size()) {
            std::printf("%s: %s\n", qPrintable(file), b.isNull() ? "missing" : "other size");
            same = false;
            continue;
        }
        long long differ = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                differ += lineA[x] != lineB[x] ? 1 : 0;
        }
        std::printf("%s: %lld of %lld pixels differ\n", qPrintable(file), differ,
                    static_cast<long long>(a.width()) * a.height());
        same = same && differ == 0;
    }
    return same ? 0 : 1;
}
