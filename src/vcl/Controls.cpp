// SPDX-License-Identifier: GPL-3.0-or-later
// Controls as every platform has them: their state, and what each change
// of it asks of the peer.
#include "vcl/Controls.h"

#include "vcl/Forms.h"

#include <algorithm>
#include <utility>

namespace {

// Whether a value is news to a peer that was last told told; kept as told
// if it is.
template <class T>
bool News(std::optional<T>& told, const T& value)
{
    if (told == value)
        return false;
    told = value;
    return true;
}

}  // namespace

TControl::TControl(TForm& owner, vcl::ControlKind kind)
    : owner_(owner), color_(owner.Color()), kind_(kind), peer_(owner.Peer().NewControl(*this, kind))
{
}

TControl::~TControl() = default;

void TControl::SetName(const String& name)
{
    name_ = name;
    peer_->SetName(name);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    TellPlace();
}

void TControl::SetVisible(bool visible)
{
    const bool handFocusOn = !visible && visible_ && peer_->HasFocus();
    visible_ = visible;
    peer_->SetVisible(visible);
    if (handFocusOn)
        owner_.FocusFirst();
}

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

// A hint that must not pop up is simply not given to the window system,
// which is told a tip only when it changes (a control starts with none).
void TControl::UpdateToolTip()
{
    String tip = ShowHint() ? hint_ : String();
    if (tip == toolTip_)
        return;
    toolTip_ = std::move(tip);
    peer_->SetToolTip(toolTip_);
}

void TControl::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    peer_->SetCursor(cursor);
}

TFont TControl::Font() const { return parentFont_ ? owner_.Font() : font_; }

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    parentFont_ = false;
    Refresh();
}

void TControl::Refresh()
{
    told_ = {};  // (all told again, changed or not: a new density draws them anew)
    TellFont();
    UpdateColors();
    Fit();
    TellPlace();
}

// A control's looks are told its peer as a whole once it has them all, in
// this order: the font before the text (an empty edit box on Qt is handed
// its font with its first text, so that a font nothing is drawn in is
// never loaded), the place before the mark (the page draws the mark in the
// box's size). An empty text is what a peer starts with.
void TControl::Loaded()
{
    loading_ = false;
    TellFont();
    UpdateColors();
    TellPlace();
    if (mark_ != TMark::None)
        peer_->SetMark(mark_);
    if (!text_.empty())
        peer_->SetText(text_);
}

void TControl::TellFont()
{
    if (!loading_ && News(told_.font, Font()))
        peer_->SetFont(*told_.font);
}

void TControl::TellPlace()
{
    if (!loading_ && News(told_.place, {left_, top_, width_, height_}))
        peer_->Place(left_, top_, width_, height_);
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    UpdateColors();
    Describe();
}

// The system's text color belongs on the system's backgrounds. The fixed
// colors a program paints with are those of a light desktop, so text over
// them stays black even when the desktop's theme is dark (where the
// system's text color is light and would vanish on a white cell).
TColor TControl::TextColor() const
{
    const TColor text = Font().Color;
    return IsSystemColor(text) && !IsSystemColor(color_) ? clBlack : text;
}

void TControl::UpdateColors()
{
    if (!loading_ && News(told_.colors, {color_, TextColor()}))
        peer_->SetColors(color_, TextColor());
}

void TControl::SetMark(TMark mark)
{
    mark_ = mark;
    if (!loading_)
        peer_->SetMark(mark);
}

void TControl::SetAccessibleName(const String& name) { peer_->SetAccessibleName(name); }

void TControl::SetAccessibleDescription(const String& description) { peer_->SetAccessibleDescription(description); }

void TControl::SetAccessibleRole(vcl::AccessibleRole role)
{
    role_ = role;
    peer_->SetAccessibleRole(role);
}

void TControl::SetAccessibleAction(const String& action) { peer_->SetAccessibleAction(action); }

void TControl::SetAccessibleChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    peer_->SetAccessibleChecked(checked);
}

// A window system may move a group's members to make the group: the tab
// chain is told again, so that the focus still visits them in order.
void TControl::SetAccessibleGroup(const String& group)
{
    group_ = group;
    peer_->SetAccessibleGroup(group);
    owner_.ApplyTabOrder();
}

bool TControl::Pressable() const
{
    return kind_ == vcl::ControlKind::Button ||
           (kind_ == vcl::ControlKind::Edit &&
            (role_ == vcl::AccessibleRole::Button || role_ == vcl::AccessibleRole::RadioButton));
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

// A key presses exactly what a click on the control would: the same
// handler, through the same gate.
bool TControl::KeyPressed()
{
    if (!Pressable())
        return false;
    Click();
    return true;
}

bool TControl::ArrowPressed(int step)
{
    if (role_ != vcl::AccessibleRole::RadioButton || group_.empty() || step == 0)
        return false;
    const std::vector<TControl*> group = owner_.Group(group_);
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    const std::ptrdiff_t at = std::find(group.begin(), group.end(), this) - group.begin();
    for (std::ptrdiff_t moved = 1; moved < count; ++moved) {
        TControl* next = group[static_cast<std::size_t>(((at + step * moved) % count + count) % count)];
        if (next->Visible()) {
            next->SetFocus();
            next->Click();
            break;
        }
    }
    return true;
}

void TControl::TextEdited(const String& text)
{
    text_ = text;
    Describe();
}

// The control takes its size for the new text before it shows it, so that
// the text is never drawn at an old size. A status says each new text,
// changed or not: the same words given again are news again.
void TControl::SetShownText(const String& text)
{
    text_ = text;
    Fit();
    if (!loading_)
        peer_->SetText(text);
    Describe();
    if (role_ == vcl::AccessibleRole::Status && !text.empty())
        owner_.Announce(OnDescribe ? OnDescribe(this) : text);
}

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(TForm& owner) : TControl(owner, vcl::ControlKind::Edit) { SetColor(clWindow); }

void TEdit::SetText(const String& text) { SetShownText(text); }

void TEdit::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    Peer().SetReadOnly(readOnly);
}

// ---- TLabel ---------------------------------------------------------------

TLabel::TLabel(TForm& owner) : TControl(owner, vcl::ControlKind::Label) {}

void TLabel::SetCaption(const String& caption) { SetShownText(caption); }

// Fits the text's advance and the font's line height. An empty label keeps
// its size: there is nothing to fit.
void TLabel::Fit()
{
    if (ShownText().empty())
        return;
    const vcl::TextExtent extent = Owner().Peer().MeasureText(Font(), ShownText());
    SetBounds(Left(), Top(), extent.width, extent.height);
    Owner().ControlFitted();
}

// ---- TButton --------------------------------------------------------------

TButton::TButton(TForm& owner) : TControl(owner, vcl::ControlKind::Button) { SetColor(clBtnFace); }

void TButton::SetCaption(const String& caption) { SetShownText(caption); }
