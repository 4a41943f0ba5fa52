// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 windows behind the layer's objects: how tests of this
// implementation reach inside (a driver clicks the windows and reads what
// they show). The program's code outside src/vcl/win32 never includes it.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Forms.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vcl {

HWND WindowOf(const TControl& control);  // made if it is not yet
HWND WindowOf(const TForm& form);
HWND ToolTipsOf(const TForm& form);  // null until the pointer first came over the form

}  // namespace vcl
