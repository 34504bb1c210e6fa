// SPDX-License-Identifier: MIT
#include "floorwindow.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace floorwindow {

namespace {

// Starts from the application font, so weight and the like carry over. The families are tried in
// order, the style hint serving if none is installed. A size in pixels, not points, keeps the text
// in step with the fixed boxes at any screen resolution.
QFont arial(int pixels)
{
    QFont font = QApplication::font();
    font.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// A pixel size of 0 keeps the toolkit's font, and so does Fonts::Default whatever the size. The
// client owns the label.
QLabel* label(QWidget* client, const char* text, QRect box, int pixels, int frame, Fonts fonts)
{
    auto* label = new QLabel(QString::fromLatin1(text), client);
    label->setGeometry(box);
    if (pixels > 0 && fonts == Fonts::Game)
        label->setFont(arial(pixels));
    label->setFrameStyle(frame);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Call this before the window is shown: children added to a visible parent stay hidden. The
// returned pointers belong to the window's widget tree and die with it.
Controls build(QMainWindow& window, Fonts fonts)
{
    window.setWindowTitle(QStringLiteral("Tallix with Orvane!"));
    auto* client = new QWidget(&window);
    client->setFixedSize(416, 227);
    window.setCentralWidget(client);
    // Ties the window to its size hint, the fixed client plus the menu bar, so it cannot be
    // resized.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);

    Controls controls{};
    // Creation order sets the tab order, so Tab goes from 4 down to 1, though 1 stands leftmost: x
    // is 224 for 1 and 368 for 4.
    for (int count = 4; count >= 1; --count) {
        auto* button = new QPushButton(QString::number(count), client);
        button->setGeometry(224 + 48 * (count - 1), 8, 33, 33);
        controls.take[static_cast<std::size_t>(count - 1)] = button;
    }

    constexpr int box = QFrame::Box | QFrame::Plain;
    constexpr int panel = QFrame::WinPanel | QFrame::Sunken;
    label(client, "YOU", {344, 96, 33, 17}, 0, box, fonts);
    label(client, "ME", {248, 96, 33, 17}, 0, box, fonts);
    controls.display = label(client, "", {224, 56, 177, 25}, 16, panel, fonts);
    controls.you = label(client, "0", {320, 120, 81, 73}, 67, panel, fonts);
    controls.me = label(client, "0", {224, 120, 81, 73}, 67, panel, fonts);
    controls.numberLeft = label(client, "25", {8, 8, 201, 185}, 160, box, fonts);

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("New"))->setShortcut(Qt::Key_F1);
    file->addAction(QStringLiteral("End"))->setShortcut(Qt::Key_F9);
    QMenu* about = window.menuBar()->addMenu(QStringLiteral("&About"));
    about->addAction(QStringLiteral("The &Game"));
    return controls;
}

} // namespace floorwindow
