// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Controls.h"

#include "vcl/Marks.h"
#include "vcl/web/Dom.h"
#include "vcl/web/Peers.h"

#include <charconv>
#include <cmath>

namespace vcl::web {

namespace {

// A length in pixels, to the hundredth (a mark's points lie in its square).
void AppendPixels(String& path, double pixels)
{
    // Rounding once to whole hundredths leaves only integer arithmetic for the digits: 12.5
    // becomes 1250, written as 12, a point, 5 and 0. The value must not be negative, since the
    // remainders below would then be negative too and give characters that are no digits.
    const long hundredths = std::lround(pixels * 100);
    char text[24];
    // to_chars writes no terminating zero, so the returned end is where the point and the two
    // decimals go on. The buffer has room for these three after the longest whole part a long can
    // give.
    char* end = std::to_chars(text, text + sizeof text, hundredths / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + hundredths % 100 / 10);
    *end++ = static_cast<char>('0' + hundredths % 10);
    path.append(text, end);
}

// A mark as a box of this size shows it, as an SVG path in the box's
// pixels.
String MarkPath(TMark mark, int width, int height)
{
    String path;
    for (const MarkPolygon& polygon : MarkShape(mark, width, height)) {
        // Each polygon is a closed subpath of its own: M moves to its first point, L draws to each
        // later one, Z closes it. The points (0,0), (4,0), (2,3) give "M0.00 0.00L4.00 0.00L2.00
        // 3.00Z".
        char command = 'M';
        for (const MarkPoint& point : polygon) {
            path += command;
            AppendPixels(path, point.x);
            path += ' ';
            AppendPixels(path, point.y);
            command = 'L';
        }
        path += 'Z';
    }
    return path;
}

// An <input>, a <div> or a <button>; each change goes straight to it.
class WebControlPeer final : public ControlPeer {
public:
    WebControlPeer(TControl& control, ControlKind kind, int window) : element_(dom::NewControl(window, kind))
    {
        // From here on the event loop finds the control by its element number. The map holds a
        // plain pointer, which the destructor takes out again.
        Register(element_, control);
        dom::Breathe();
    }
    ~WebControlPeer() override
    {
        // An event still queued for this element then finds no control and is dropped by the loop.
        Forget(element_);
        dom::Remove(element_);
    }

    void Place(int left, int top, int width, int height) override
    {
        // The size is kept because a mark's path is in the box's own pixels and has to be made
        // anew for each size.
        width_ = width;
        height_ = height;
        dom::Place(element_, left, top, width, height);
        if (mark_ != TMark::None)
            ShowMark();
    }
    void SetText(const String& text) override { dom::SetText(element_, text); }
    void SetFont(const TFont& font) override { dom::SetFont(element_, FontFamily(font), font.EmPixels()); }
    void SetColors(TColor background, TColor text) override
    {
        dom::SetColors(element_, dom::CssColor(background), dom::CssColor(text));
    }
    void SetMark(TMark mark) override
    {
        // A mark set before the first Place is made for a box of 0 by 0; Place then makes it again
        // at the real size.
        mark_ = mark;
        ShowMark();
    }
    void SetVisible(bool visible) override { dom::SetVisible(element_, visible); }
    void SetReadOnly(bool readOnly) override { dom::SetReadOnly(element_, readOnly); }
    void SetCursor(TCursor cursor) override { dom::SetArrowCursor(element_, cursor == TCursor::crArrow); }
    void SetToolTip(const String& hint) override { dom::SetHint(element_, hint); }
    // Screen readers leave a focused element's new name unsaid in a page.
    void SetAccessibleName(const String& name) override
    {
        dom::SetAccessibleName(element_, name);
        if (HasFocus())
            dom::Announce(name);
    }
    void SetAccessibleDescription(const String& description) override
    {
        dom::SetAccessibleDescription(element_, description);
    }
    void Focus() override { dom::Focus(element_); }
    bool HasFocus() const override { return dom::HasFocus(element_); }
    void SetAccessibleRole(AccessibleRole role) override { dom::SetRole(element_, role); }
    void SetAccessibleChecked(bool checked) override { dom::SetChecked(element_, checked); }
    void SetAccessibleGroup(const String& group) override { dom::SetGroup(element_, group); }

    int Element() const { return element_; }

private:
    void ShowMark() const { dom::SetMark(element_, MarkPath(mark_, width_, height_)); }

    int element_;
    int width_ = 0, height_ = 0;
    TMark mark_ = TMark::None;
};

}  // namespace

std::unique_ptr<ControlPeer> NewControlPeer(TControl& control, ControlKind kind, int window)
{
    return std::make_unique<WebControlPeer>(control, kind, window);
}

// The cast is unchecked: it holds only for a control whose peer was made by NewControlPeer above.
int ElementOf(const TControl& control) { return static_cast<WebControlPeer&>(control.Peer()).Element(); }

}  // namespace vcl::web
