// SPDX-License-Identifier: GPL-3.0-or-later
// Forms as every platform has them: their state, their controls and what
// each change asks of the peer.
#include "vcl/Forms.h"

#include <algorithm>
#include <cstdlib>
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
    peer_->SetFont(font);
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

namespace {

bool OverlapSideways(const TControl& a, const TControl& b)
{
    return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width();
}

// What a control that takes no focus is read after: the nearest control
// above it that shares some of its width, the one most nearly aligned with
// its left edge among equals; none for a control with nothing above it.
const TControl* ReadAfter(const TControl& control, const std::vector<TControl*>& order)
{
    const TControl* found = nullptr;
    for (const TControl* above : order) {
        if (above->Top() + above->Height() > control.Top() || !OverlapSideways(*above, control))
            continue;
        if (found == nullptr || above->Top() + above->Height() > found->Top() + found->Height() ||
            (above->Top() + above->Height() == found->Top() + found->Height() &&
             std::abs(above->Left() - control.Left()) < std::abs(found->Left() - control.Left())))
            found = above;
    }
    return found;
}

}  // namespace

std::vector<TControl*> TForm::ReadingOrder() const
{
    const std::vector<TControl*> chain = TabChain();
    std::vector<TControl*> order = chain;
    std::vector<TControl*> others;
    for (const auto& control : controls_)
        if (control->TabOrder() < 0)
            others.push_back(control.get());
    std::stable_sort(others.begin(), others.end(), [](const TControl* a, const TControl* b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    for (TControl* control : others) {
        const TControl* after = ReadAfter(*control, order);
        auto place = order.begin();
        if (after != nullptr) {
            place = std::find(order.begin(), order.end(), after) + 1;
            // a group is read whole
            if (!after->AccessibleGroup().empty())
                while (place != order.end() && (*place)->AccessibleGroup() == after->AccessibleGroup())
                    ++place;
        }
        // after what was placed there before it, which lies higher
        while (place != order.end() && std::find(chain.begin(), chain.end(), *place) == chain.end())
            ++place;
        order.insert(place, control);
    }
    return order;
}

// Before the window shows, its controls are still being made and grouped:
// Show tells the order of the whole of them, once.
void TForm::ApplyTabOrder()
{
    if (shown_)
        TellOrder();
}

void TForm::TellOrder()
{
    peer_->SetTabOrder(TabChain());
    peer_->SetReadingOrder(ReadingOrder());
}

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
    if (!shown_)
        TellOrder();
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
