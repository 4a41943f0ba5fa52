// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/System.h"

// Shows text in a modal box with a single OK button, captioned with the
// application's title, and returns once the user has closed it. While it is
// open no other window of the application takes input.
void ShowMessage(const String& text);
