// SPDX-License-Identifier: GPL-3.0-or-later
// How the Qt implementation's sources make each other's peers.
#pragma once

#include "vcl/Peers.h"

#include <QAccessible>

class QLabel;
class QWidget;

namespace vcl {

// A control's widget (a line edit, a label or a push button) on a form's
// client area (Controls.cpp).
std::unique_ptr<ControlPeer> NewControlPeer(TControl& control, ControlKind kind, QWidget* client);

// What screen readers are told of the implementation's own widgets,
// installed once (Controls.cpp).
void InstallAccessibleFactory();
// A bare widget that draws nothing, known to screen readers by its role.
QWidget* NewRoleWidget(QWidget* parent, QAccessible::Role role);
// Its name, which Qt tells screen readers of no change of.
void SetRoleWidgetName(QWidget* widget, const QString& name);
// The widget whose text labels it, for screen readers.
void SetRoleWidgetLabel(QWidget* widget, QWidget* label);
// A message box's text, which labels the box for screen readers.
QLabel* MessageBoxText(QWidget* box);

// A form's window (Forms.cpp).
std::unique_ptr<FormPeer> NewFormPeer(TForm& form);

}  // namespace vcl
