// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widgets behind the layer's objects: how tests of this
// implementation reach inside (a driver clicks the widgets and reads what
// they show). The program's code outside src/vcl/qt never includes it.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Forms.h"

class QWidget;

namespace vcl {

QWidget* WidgetOf(const TControl& control);
QWidget* WindowOf(const TForm& form);  // the top-level window
QWidget* ClientOf(const TForm& form);  // the area the controls sit on

}  // namespace vcl
