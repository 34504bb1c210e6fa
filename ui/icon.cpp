// SPDX-License-Identifier: MIT
#include "ui/icon.h"

#include <QApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <map>
#include <utility>

namespace ui {

namespace {

// The sizes a window's icon is shown at, in device-independent pixels: a title bar's, and the
// task switchers', which scale up a smaller one. The window system is given each at the screen's
// pixel ratio.
const QList<QSize> shownSizes{QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};

// A drawing's renderings: its name and this, the raw pixels as the build wrote them (ARGB32, rows
// top to bottom), which take nothing to decode, of each size in turn, smallest first.
const QLatin1String suffix(".argb32");

qsizetype bytes(int side)
{
    return qsizetype(side) * side * 4;
}

// A drawing's renderings, each read the first time a size asks for it.
class RenderingsEngine : public QIconEngine
{
public:
    RenderingsEngine(QString file, std::span<const int> sizes)
        : file_(std::move(file)), sizes_(sizes)
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pixmap = scaledPixmap(rect.size() * ratio, mode, state, 1.0);
        painter->drawPixmap(rect, pixmap);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return rendering(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Since Qt 6.8 the size comes in device-independent pixels.
        return rendering(size * scale, mode, state);
#else
        Q_UNUSED(scale);
        return rendering(size, mode, state);
#endif
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        const int side = chosen(size);
        return side > std::min(size.width(), size.height()) ? size : QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        return shownSizes;
    }

    QIconEngine* clone() const override
    {
        return new RenderingsEngine(*this);
    }
    QString key() const override
    {
        return QStringLiteral("renderings");
    }

private:
    // The smallest rendering at least as large as asked, else the largest.
    int chosen(const QSize& size) const
    {
        const int wanted = std::max(size.width(), size.height());
        for (const int side : sizes_) {
            if (side >= wanted)
                return side;
        }
        return sizes_.back();
    }

    QPixmap rendering(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/)
    {
        if (size.isEmpty())
            return {};
        const int side = chosen(size);
        QPixmap& read = read_[side];
        if (read.isNull()) {
            const QByteArray all = QResource(file_).uncompressedData();
            qsizetype offset = 0;
            for (const int smaller : sizes_) {
                if (smaller == side)
                    break;
                offset += bytes(smaller);
            }
            // Copied, as the bytes may go with `all`.
            if (offset + bytes(side) <= all.size())
                read = QPixmap::fromImage(
                    QImage(reinterpret_cast<const uchar*>(all.constData() + offset), side, side,
                           QImage::Format_ARGB32)
                        .copy());
        }
        QPixmap pixmap = read;
        if (std::max(size.width(), size.height()) < side)
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && !pixmap.isNull()) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    QString file_;
    std::span<const int> sizes_;
    std::map<int, QPixmap> read_;
};

} // namespace

QIcon icon(IconName name)
{
    // One QIcon per drawing for the run: copies share its engine, so each size is read once.
    static std::map<QString, QIcon> cache;
    const QString key = QString::fromLatin1(name.name);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QString file = QStringLiteral(":/icons/") + key + suffix;
        // The build lists every rendering it makes; only a program linked without them lacks one.
        if (!QFileInfo::exists(file))
            qFatal("The program was built without the renderings of the icon %s", name.name);
        it = cache.emplace(key, QIcon(new RenderingsEngine(file, name.sizes))).first;
    }
    return it->second;
}

} // namespace ui
