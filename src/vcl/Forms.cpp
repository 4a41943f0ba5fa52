// SPDX-License-Identifier: GPL-3.0-or-later
// Forms as every platform has them: their state, their controls and what
// each change asks of the peer.
#include "vcl/Forms.h"

#include <algorithm>
#include <limits>

TForm::TForm() : peer_(Application->Peer().NewForm(*this)) {}

TForm::~TForm() { controls_.clear(); }  // each control's peer goes before the window's

void TForm::SetCaption(const String& caption)
{
    caption_ = caption;
    peer_->SetCaption(caption);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    peer_->SetBounds(left, top, width, height);
}

void TForm::SetColor(TColor color)
{
    color_ = color;
    peer_->SetColor(color);
}

// Controls without a font of their own are drawn, and fitted, again.
void TForm::SetFont(const TFont& font)
{
    font_ = font;
    for (const auto& control : controls_)
        control->Refresh();
}

void TForm::SetIcon(const TIcon& icon)
{
    icon_ = icon;
    peer_->SetIcon(icon);
}

void TForm::SetHorzScrollBarVisible(bool visible)
{
    horzScrollBarVisible_ = visible;
    peer_->SetHorzScrollBarVisible(visible);
}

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

std::vector<TControl*> TForm::Group(const String& name) const
{
    std::vector<TControl*> group = TabChain();
    std::erase_if(group, [&name](const TControl* control) { return control->AccessibleGroup() != name; });
    return group;
}

void TForm::ApplyTabOrder() { peer_->SetTabOrder(TabChain()); }

TControl* TForm::FocusedControl() const
{
    for (const auto& control : controls_)
        if (control->Focused())
            return control.get();
    return nullptr;
}

void TForm::FocusFirst()
{
    for (TControl* control : TabChain())
        if (control->Visible()) {
            control->SetFocus();
            return;
        }
}

bool TForm::InputBlocked() const { return Application != nullptr && Application->ModalBoxOpen(); }

vcl::ControlsReach TForm::Reach() const
{
    vcl::ControlsReach reach;
    reach.margin = controls_.empty() ? 0 : std::numeric_limits<int>::max();
    for (const auto& control : controls_) {
        reach.width = std::max(reach.width, control->Left() + control->Width());
        reach.height = std::max(reach.height, control->Top() + control->Height());
        reach.margin = std::min(reach.margin, control->Left());
    }
    return reach;
}

void TForm::TellReach()
{
    const vcl::ControlsReach reach = Reach();
    if (toldReach_ != reach) {
        toldReach_ = reach;
        peer_->SetReach(reach);
    }
}

void TForm::Show()
{
    visible_ = true;
    shown_ = true;
    TellReach();
    peer_->Show();
    FocusFirst();
}

// Before the window shows, the layout is still being built: Show takes
// the reach of the whole of it.
void TForm::ControlFitted()
{
    if (shown_)
        TellReach();
}

void TForm::Close() { peer_->Close(); }

void TForm::Announce(const String& text)
{
    if (shown_)
        peer_->Announce(text);
}

void TForm::SetAccessibleDescription(const String& description) { peer_->SetAccessibleDescription(description); }

void TForm::Closed()
{
    visible_ = false;
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::Rescaled()
{
    for (const auto& control : controls_)
        control->Refresh();
}
