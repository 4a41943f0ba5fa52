// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/web/Dom.h"
#include "vcl/web/Peers.h"
#include "vcl/web/Widgets.h"

#include <algorithm>
#include <vector>

namespace vcl::web {

namespace {

// The page has no frame to draw: the window's element is its client area,
// as wide as the outer width less the sides of a window's frame on Windows
// at 96 dpi.
constexpr int frameSide = 8;

class WebFormPeer final : public FormPeer {
public:
    explicit WebFormPeer(TForm& form) : window_(dom::NewWindow()) { Register(window_, form); }
    ~WebFormPeer() override
    {
        Forget(window_);
        dom::Remove(window_);
    }

    std::unique_ptr<ControlPeer> NewControl(TControl& control, ControlKind kind) override
    {
        return NewControlPeer(control, kind, window_);
    }
    void SetCaption(const String& caption) override { dom::SetTitle(caption); }
    void SetBounds(int, int, int width, int) override { clientWidth_ = width - 2 * frameSide; }
    void SetColor(TColor color) override { dom::SetWindowColor(window_, dom::CssColor(color)); }
    // Tab follows the page's order, which is the reading order: every
    // control of the chain is simply one of its stops. The chain is told
    // again as a member joins a group once the window shows: only a new
    // stop, or a new order, is passed on to the page.
    void SetTabOrder(const std::vector<TControl*>& chain) override
    {
        for (const TControl* control : chain)
            if (const int element = ElementOf(*control);
                std::find(tabStops_.begin(), tabStops_.end(), element) == tabStops_.end()) {
                tabStops_.push_back(element);
                dom::SetTabStop(element);
            }
    }
    void SetReadingOrder(const std::vector<TControl*>& order) override
    {
        std::vector<int> elements;
        for (const TControl* control : order)
            elements.push_back(ElementOf(*control));
        if (elements != order_)
            dom::Arrange(window_, order_ = elements);
    }
    TextExtent MeasureText(const TFont& font, const String& text) override
    {
        dom::Breathe();
        return dom::Measure(FontFamily(font), font.EmPixels(), text);
    }
    // The window's element is as tall as the lowest control: the page
    // scrolls down to it, as a shorter window does.
    void SetReach(ControlsReach reach) override
    {
        if (clientWidth_ < reach.width)
            clientWidth_ = reach.width + reach.margin;
        dom::SetWindowSize(window_, clientWidth_, reach.height);
    }
    void Show() override { dom::ShowWindow(window_); }
    void Close() override { dom::CloseWindow(window_); }
    void Announce(const String& text) override { dom::Announce(text); }

    int Window() const { return window_; }

private:
    int window_;
    int clientWidth_ = 0;
    std::vector<int> tabStops_;
    std::vector<int> order_;
};

}  // namespace

std::unique_ptr<FormPeer> NewFormPeer(TForm& form) { return std::make_unique<WebFormPeer>(form); }

int WindowOf(const TForm& form) { return static_cast<WebFormPeer&>(form.Peer()).Window(); }

}  // namespace vcl::web
