// SPDX-License-Identifier: MIT
// The bare floor: the same main window as bench/floor.cpp with the toolkit's default font and no
// icon, the least any program with these widgets can do to open its window.
#include "floorwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    floorwindow::build(window, floorwindow::Fonts::Default);
    window.show();
    return QApplication::exec();
}
