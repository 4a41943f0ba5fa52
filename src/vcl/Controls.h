// SPDX-License-Identifier: GPL-3.0-or-later
// The three kinds of control the window uses: edit boxes, labels and push
// buttons. Each holds its whole state here and has a peer, its side in the
// window system (vcl/Peers.h), which shows that state; the rest of the
// program sees only these classes. A control's properties read back exactly
// what was last written (a Color written as 0xFFFFFF reads 0xFFFFFF, never
// the system's window color).
#pragma once

#include "vcl/Graphics.h"
#include "vcl/Peers.h"
#include "vcl/System.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TForm;
class TControl;

// Gives what a screen reader should announce for a control.
using TDescribeEvent = std::function<String(TControl* Sender)>;

class TControl : public TObject {
public:
    ~TControl() override;

    const String& Name() const { return name_; }
    void SetName(const String& name);

    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // A hidden control cannot be activated by any means. One hidden while
    // it has the focus hands it to the first control of the tab chain, so
    // the keyboard goes on from a known place.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    const String& Hint() const { return hint_; }
    void SetHint(const String& hint);
    // Setting ShowHint also stops the control from following its window's
    // setting, as ParentShowHint false does.
    bool ShowHint() const;
    void SetShowHint(bool show);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // The control's own font, or its window's while it has none.
    TFont Font() const;
    void SetFont(const TFont& font);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The color text is drawn in over this control's background.
    TColor TextColor() const;
    // The shape shown beside the color, in the text's color; none at first.
    TMark Mark() const { return mark_; }
    void SetMark(TMark mark);

    // A whole number the program may keep in the control; never shown.
    std::int32_t Tag() const { return tag_; }
    void SetTag(std::int32_t tag) { tag_ = tag; }

    // Position in the keyboard focus chain; -1 for controls that take no focus.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

    // Raised by a full mouse click (press and release over the control), or
    // by what the platform counts as one (Space on a focused button, an
    // accessibility "Press"); never while the control is hidden or while a
    // modal box is open.
    TNotifyEvent OnClick;

    // What assistive technology announces: by default the toolkit's own
    // (a button's or label's text). When OnDescribe is set it is asked
    // again whenever the control's text or color changes, so the name
    // always matches what is shown.
    void SetAccessibleName(const String& name);
    void SetAccessibleDescription(const String& description);
    TDescribeEvent OnDescribe;

    // What a screen reader is told the control is (Button, RadioButton,
    // Status; by default what its kind is), and the name of the action it
    // offers on it ("" for the toolkit's own). An edit box with the Button
    // or RadioButton role acts as a button does: Space and Enter press it
    // while it has the focus, and so does the screen reader's action. A
    // label with the Status role has each text it is given announced,
    // wherever the focus is.
    void SetAccessibleRole(vcl::AccessibleRole role);
    vcl::AccessibleRole AccessibleRole() const { return role_; }
    void SetAccessibleAction(const String& action);
    // A RadioButton is checked while it is the group's choice; the controls
    // of one group share its name, and the arrow keys move among them.
    void SetAccessibleChecked(bool checked);
    void SetAccessibleGroup(const String& group);
    const String& AccessibleGroup() const { return group_; }
    // Whether a key or a screen reader can press the control as a click
    // does (a button, or an edit box with a button's role).
    bool Pressable() const;

    // Whether the control has its window's keyboard focus (the one it gets
    // back when the window is active again).
    bool Focused() const { return peer_->HasFocus(); }
    void SetFocus() { peer_->Focus(); }

    vcl::ControlPeer& Peer() const { return *peer_; }

    // Raises OnClick as a click does, unless the control is hidden or a
    // modal box is open. The platform calls it for every kind of activation.
    void Click();
    // The platform tells of Space or Enter pressed on the control while it
    // has the focus, where the toolkit did not press it itself; true when
    // the control took the key (it is pressed, as by a click).
    bool KeyPressed();
    // The platform tells of an arrow key pressed on the control while it
    // has the focus: step is -1 for Left and Up, 1 for Right and Down. On a
    // RadioButton of a group, the next visible choice of the group that way
    // round (after the last, the first) takes the focus and is pressed;
    // true when the control took the key.
    bool ArrowPressed(int step);
    // The platform tells of a text the user typed (an edit box that is not
    // read-only).
    void TextEdited(const String& text);
    // The window's font changed, or the screen's density: the control is
    // drawn and fitted again.
    void Refresh();
    // A new control takes its font, colors, place, mark and text without
    // showing them, until it has them all: then it shows them at once. The
    // window's layout calls it at the end of each control's row; its
    // peer is told each of them once, and each change after only where it
    // is one.
    void Loaded();

    // The form the control sits on.
    TForm& Owner() const { return owner_; }

protected:
    TControl(TForm& owner, vcl::ControlKind kind);
    const String& ShownText() const { return text_; }
    void SetShownText(const String& text);
    // Called after the text or the font changes: controls that fit their
    // text do so.
    virtual void Fit() {}
    void Describe();

private:
    void UpdateToolTip();
    void UpdateColors();
    void TellFont();
    void TellPlace();

    TForm& owner_;
    String name_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    String hint_;
    String toolTip_;  // the hint the peer shows, "" for none
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = TCursor::crDefault;
    TFont font_;
    bool parentFont_ = true;
    TColor color_;
    TMark mark_ = TMark::None;
    String text_;
    std::int32_t tag_ = 0;
    int tabOrder_ = -1;
    vcl::AccessibleRole role_ = vcl::AccessibleRole::Default;
    bool checked_ = false;
    String group_;
    vcl::ControlKind kind_;
    std::unique_ptr<vcl::ControlPeer> peer_;
    bool loading_ = true;
    // What the peer was last told of the control's looks.
    struct Told {
        std::optional<TFont> font;
        std::optional<std::pair<TColor, TColor>> colors;
        std::optional<std::array<int, 4>> place;
    } told_;
};

// A single-line text box. Read-only boxes take no typing but still raise
// OnClick on a mouse click.
class TEdit final : public TControl {
public:
    explicit TEdit(TForm& owner);

    const String& Text() const { return ShownText(); }
    void SetText(const String& text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

private:
    bool readOnly_ = false;
};

// Static single-line text, opaque in its window's color, that sizes itself
// to its text and never wraps. It takes no focus and no clicks.
class TLabel final : public TControl {
public:
    explicit TLabel(TForm& owner);

    const String& Caption() const { return ShownText(); }
    void SetCaption(const String& caption);

protected:
    void Fit() override;
};

class TButton final : public TControl {
public:
    explicit TButton(TForm& owner);

    const String& Caption() const { return ShownText(); }
    void SetCaption(const String& caption);
};
