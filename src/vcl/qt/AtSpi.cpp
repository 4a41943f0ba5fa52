// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/qt/AtSpi.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace vcl {

namespace {

// The bridge's connection to the accessibility bus, known by the name the
// bridge gives it; not connected while no screen reader has turned the
// bridge on.
QDBusConnection Bridge() { return QDBusConnection(QStringLiteral("a11y")); }

// Where the bridge publishes an object, by its accessible id.
QString PathOf(QAccessibleInterface* accessible)
{
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(accessible));
}

// An AT-SPI event, laid out as the bridge sends it: its kind, two numbers,
// a value and the application's root object.
void Send(QWidget* widget, const QString& signal, const QString& kind, int detail, const QVariant& value)
{
    QDBusConnection bridge = Bridge();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!bridge.isConnected() || accessible == nullptr || !accessible->isValid())
        return;
    QDBusArgument root;
    root.beginStructure();
    root << bridge.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    root.endStructure();
    QDBusMessage message =
        QDBusMessage::createSignal(PathOf(accessible), QStringLiteral("org.a11y.atspi.Event.Object"), signal);
    message << kind << detail << 0 << QVariant::fromValue(QDBusVariant(value)) << QVariant::fromValue(root);
    bridge.send(message);
}

QString Text(QWidget* widget, QAccessible::Text kind)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(kind) : QString();
}

}  // namespace

void TellNameChanged(QWidget* widget)
{
    Send(widget, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0,
         Text(widget, QAccessible::Name));
}

void TellDescriptionChanged(QWidget* widget)
{
    Send(widget, QStringLiteral("PropertyChange"), QStringLiteral("accessible-description"), 0,
         Text(widget, QAccessible::Description));
}

// Visible is the widget's own word, whatever its window's: shown while the
// window is still being made, it is visible, and showing once the window
// shows.
void TellVisibleChanged(QWidget* widget)
{
    Send(widget, QStringLiteral("StateChanged"), QStringLiteral("visible"), widget->isHidden() ? 0 : 1, 0);
}

void TellPressedChanged(QWidget* widget, bool pressed)
{
    Send(widget, QStringLiteral("StateChanged"), QStringLiteral("pressed"), pressed ? 1 : 0, 0);
}

}  // namespace vcl
