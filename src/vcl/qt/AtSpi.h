// SPDX-License-Identifier: GPL-3.0-or-later
// What Qt 6.4's bridge to AT-SPI tells screen readers wrongly or not at
// all, told again rightly on the bridge's own connection, as the bridge
// would: a new name or description carries the text itself (Qt's carries
// the object instead, so Orca says nothing and its copy of the name goes
// stale), a widget shown or hidden is said to be visible or not, not
// only showing, and a box that acts as a button says it is pressed while
// a key or the mouse holds it down, as a button does. Nothing is sent
// where no screen reader listens.
#pragma once

class QWidget;

namespace vcl {

void TellNameChanged(QWidget* widget);
void TellDescriptionChanged(QWidget* widget);
void TellVisibleChanged(QWidget* widget);
void TellPressedChanged(QWidget* widget, bool pressed);

}  // namespace vcl
