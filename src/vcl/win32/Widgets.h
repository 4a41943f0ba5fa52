// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 windows behind the layer's objects. The implementation's own
// sources use it, and it is how tests of this implementation reach inside
// (a driver clicks the windows and reads what they show); the program's
// code outside src/vcl/win32 never includes it.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Forms.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vcl {

HWND WindowOf(const TControl& control);
HWND WindowOf(const TForm& form);
HWND ToolTipsOf(const TForm& form);

}  // namespace vcl
