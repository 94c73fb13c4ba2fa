// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/displayaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* DisplayInterface(const QString& className, QObject* object)
{
    // Any other class gets null, which leaves its interface to Qt's other factories.
    if (className != QLatin1String("Score") && className != QLatin1String("DigitClock"))
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    // A cast that fails yields null rather than an interface.
    return widget ? new QAccessibleWidget(widget, QAccessible::StaticText) : nullptr;
}

} // namespace

void InstallDisplayAccessibility()
{
    // The flag makes sure the factory is installed only once, however often this is called.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&DisplayInterface);
}
