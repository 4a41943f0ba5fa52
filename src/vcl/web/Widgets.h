// SPDX-License-Identifier: GPL-3.0-or-later
// The page's elements behind the layer's objects, by their numbers in the
// page (page/): how tests of this implementation reach inside. The
// program's code outside src/vcl/web never includes it.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl::web {

int ElementOf(const TControl& control);
int WindowOf(const TForm& form);

}  // namespace vcl::web
