// SPDX-License-Identifier: GPL-3.0-or-later
// What the drivers read alike on every platform, from their own readings.
#include "support/Driver.h"

const TControl* FocusedControl(const TForm& form)
{
    for (const auto& control : form.Controls())
        if (HasFocus(*control))
            return control.get();
    return nullptr;
}

// Where the Tab key takes the focus, one press after another.
std::vector<std::string> FocusChain(const TControl* from, std::size_t count)
{
    std::vector<std::string> names;
    FocusOn(from);
    while (names.size() < count) {
        const TControl* focused = FocusedControl(from->Owner());
        names.push_back(focused != nullptr ? focused->Name() : std::string("(none)"));
        PressKey(from->Owner(), '\t');
    }
    return names;
}

void DoAccessibleAction(const TControl* control, const std::string& action)
{
    StartAccessibleAction(control, action);
    SettleAccessibleActions();
}
