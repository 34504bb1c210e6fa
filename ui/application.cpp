// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include "ui/forms.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

namespace ui {

void prepareApplication(const ApplicationInfo& info)
{
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QCoreApplication::setApplicationName(QString::fromUtf8(info.name));
    // Without it, Wayland desktops cannot match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(info.id));
    QApplication::setWindowIcon(icon(info.icon));
}

} // namespace ui
