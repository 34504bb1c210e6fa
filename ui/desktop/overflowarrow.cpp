// SPDX-License-Identifier: MIT
#include "ui/desktop/overflowarrow.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

#include <optional>

namespace ui {

namespace {

// The wrapped style's icon, asked for at its first use.
class LateIconEngine : public QIconEngine
{
public:
    LateIconEngine(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which)
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        return icon().pixmap(size, scale, mode, state);
#else
        // Before Qt 6.8 the size comes in device pixels.
        return icon().pixmap(size / scale, scale, mode, state);
#endif
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override
    {
        // The copy takes the style pointer and the icon if one was read; a copy of an unread icon
        // stays unread.
        return new LateIconEngine(*this);
    }

private:
    const QIcon& icon()
    {
        // An unset optional means not asked yet, which an empty icon could not tell apart from a
        // style that has none. A style destroyed before the first use gives an empty icon.
        if (!icon_)
            icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        return *icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

class LateOverflowArrowStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        // The engine has no option to hand on later, so a request with one goes straight through.
        // It is given the wrapped style and not this one: asked here again, the late request would
        // only make another late icon, without end.
        if (which == SP_ToolBarHorizontalExtensionButton && !option)
            return QIcon(new LateIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

QStyle* withLateOverflowArrow(QStyle* style)
{
    return new LateOverflowArrowStyle(style);
}

} // namespace ui
