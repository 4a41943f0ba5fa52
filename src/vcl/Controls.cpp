// SPDX-License-Identifier: GPL-3.0-or-later
// What forms and controls do alike on every platform; the rest is in the
// platform's implementation (qt/, win32/).
#include "vcl/Controls.h"

#include "vcl/Forms.h"

#include <algorithm>
#include <vector>

void TControl::SetHint(const String& hint)
{
    hint_ = hint;
    UpdateToolTip();
}

void TControl::SetShowHint(bool show)
{
    showHint_ = show;
    parentShowHint_ = false;
    UpdateToolTip();
}

bool TControl::ShowHint() const { return parentShowHint_ ? owner_.ShowHint() : showHint_; }

TFont TControl::Font() const { return parentFont_ ? owner_.Font() : font_; }

// The system's text color belongs on the system's backgrounds. The fixed
// colors a program paints with are those of a light desktop, so text over
// them stays black even when the desktop's theme is dark (where the
// system's text color is light and would vanish on a white cell).
TColor TControl::TextColor() const
{
    const TColor text = Font().Color;
    return IsSystemColor(text) && !IsSystemColor(color_) ? clBlack : text;
}

// The platform tells assistive technology of a change only when the name
// differs.
void TControl::Describe()
{
    if (OnDescribe)
        SetAccessibleName(OnDescribe(this));
}

// Every way a control gets activated (mouse, keyboard, an accessibility
// action, a click queued earlier) ends here, so this is where a hidden
// control and a window under a modal box refuse it.
void TControl::Click()
{
    if (!visible_ || owner_.InputBlocked())
        return;
    if (OnClick)
        OnClick(this);
}

bool TForm::InputBlocked() const { return Application != nullptr && Application->ModalBoxOpen(); }

std::vector<TControl*> TForm::TabChain() const
{
    std::vector<TControl*> chain;
    for (const auto& control : controls_)
        if (control->TabOrder() >= 0)
            chain.push_back(control.get());
    std::stable_sort(chain.begin(), chain.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return chain;
}

void TForm::Closed()
{
    visible_ = false;
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

void TApplication::Adopt(TForm* form) { forms_.emplace_back(form); }

void TApplication::Release(TForm* form)
{
    std::erase_if(forms_, [form](const std::unique_ptr<TForm>& owned) { return owned.get() == form; });
}
