// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>

namespace ui {

// Layouts are measured in twips, 15 to a device-independent pixel.
constexpr int twipsPerPixel = 15;

constexpr int px(int twips)
{
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

struct TwipSize
{
    int width;
    int height;

    QSize toPixels() const { return {px(width), px(height)}; }
};

struct TwipRect
{
    int left;
    int top;
    int width;
    int height;

    QRect toPixels() const { return {px(left), px(top), px(width), px(height)}; }
};

} // namespace ui
