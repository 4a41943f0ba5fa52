// SPDX-License-Identifier: GPL-3.0-or-later
// How the Qt implementation's sources make each other's peers.
#pragma once

#include "vcl/Peers.h"

class QWidget;

namespace vcl {

// A control's widget (a line edit, a label or a push button) on a form's
// client area (Controls.cpp).
std::unique_ptr<ControlPeer> NewControlPeer(TControl& control, ControlKind kind, QWidget* client);

// A form's window (Forms.cpp).
std::unique_ptr<FormPeer> NewFormPeer(TForm& form);

}  // namespace vcl
