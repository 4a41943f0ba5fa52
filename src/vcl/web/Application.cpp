// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/web/Dom.h"
#include "vcl/web/Peers.h"

#include <map>
#include <utility>
#include <vector>

namespace vcl::web {

namespace {

// The platform's own texts, in the languages it has them in: the page's
// box's button, the line left when the program has ended, and the request
// to turn a device held upright.
struct PlatformTexts {
    const char* language;
    const char *ok, *ended, *turn;
};
const PlatformTexts platformTexts[] = {
    {"en", "OK", "The program has ended. Reload the page to start it again.",
     "Turn the device on its side to see the whole window."},
    {"fr", "OK", "Le programme est terminé. Rechargez la page pour le relancer.",
     "Tournez l'appareil sur le côté pour voir toute la fenêtre."},
};

// Everything the implementation keeps, in one place: who stands behind
// each element of the page, the program's font stand-ins.
struct WebState {
    std::map<int, TControl*> controls;
    std::map<int, TForm*> forms;
    std::vector<std::pair<String, String>> standIns;
};
WebState state;

// The program's event loop: the page queues what happens, the program
// takes it here, one event at a time, on its own stack.
class WebApplicationPeer final : public ApplicationPeer {
public:
    explicit WebApplicationPeer(const TApplicationSettings& settings)
    {
        state.standIns = settings.fontSubstitutes;
        for (const PlatformTexts& language : platformTexts)
            if (settings.language == language.language)
                dom::SetTexts(language.ok, language.ended, language.turn);
    }
    // The program ends with its application object.
    ~WebApplicationPeer() override { dom::Ended(); }

    std::unique_ptr<FormPeer> NewForm(TForm& form) override { return NewFormPeer(form); }
    // The page is the program file.
    String ProgramFile() const override { return dom::PageFile(); }
    void Run() override
    {
        running_ = true;
        while (running_)
            Dispatch(dom::WaitForEvent());
    }
    void ProcessMessages() override
    {
        for (dom::Event event = dom::NextEvent(); event.kind != dom::EventKind::None; event = dom::NextEvent())
            Dispatch(event);
    }
    void Terminate() override
    {
        running_ = false;
        dom::Wake();
    }
    // The box's own loop: the window's events go on being taken, and
    // refused by the layer, until the box is closed. Its closing may be
    // taken by a loop run inside this one (ProcessMessages, from a handler
    // or a test's answer to the box): it is kept as the box's state, not
    // looked for among the events.
    void ShowMessage(const String& caption, const String& text) override
    {
        boxOpen_ = true;
        dom::ShowBox(caption, text);
        while (boxOpen_)
            Dispatch(dom::WaitForEvent());
    }
    void ReportFailure(const String& caption, const String& text) override { dom::Failure(caption, text); }

private:
    void Dispatch(const dom::Event& event)
    {
        switch (event.kind) {
        case dom::EventKind::Click:
            if (const auto control = state.controls.find(event.element); control != state.controls.end())
                control->second->Click();
            break;
        case dom::EventKind::Key:
            if (const auto control = state.controls.find(event.element); control != state.controls.end())
                control->second->KeyPressed();
            break;
        case dom::EventKind::ArrowBack:
        case dom::EventKind::ArrowOn:
            if (const auto control = state.controls.find(event.element); control != state.controls.end())
                control->second->ArrowPressed(event.kind == dom::EventKind::ArrowOn ? 1 : -1);
            break;
        case dom::EventKind::Text:
            if (const auto control = state.controls.find(event.element); control != state.controls.end())
                control->second->TextEdited(dom::Text(event.element));
            break;
        case dom::EventKind::Closed:
            if (const auto form = state.forms.find(event.element); form != state.forms.end())
                form->second->Closed();
            break;
        case dom::EventKind::Timer:
            if (&TimerDue != nullptr)
                TimerDue(event.element);
            break;
        case dom::EventKind::BoxClosed:
            boxOpen_ = false;
            break;
        case dom::EventKind::Wake:
        case dom::EventKind::None:
            break;
        }
    }

    bool running_ = false;
    bool boxOpen_ = false;
};

}  // namespace

void Register(int element, TControl& control) { state.controls[element] = &control; }
void Register(int window, TForm& form) { state.forms[window] = &form; }
void Forget(int element)
{
    state.controls.erase(element);
    state.forms.erase(element);
}

String FontFamily(const TFont& font)
{
    String family;
    const auto add = [&family](const String& name) { family += (family.empty() ? "\"" : ", \"") + name + "\""; };
    if (!font.Name.empty())
        add(font.Name);
    for (const auto& [missing, standIn] : state.standIns)
        if (missing == font.Name)
            add(standIn);
    return family + (family.empty() ? "sans-serif" : ", sans-serif");
}

}  // namespace vcl::web

namespace vcl {

// The page's box is modal to the whole page, and it makes nothing the
// browser could refuse: it asks nothing of the application.
std::unique_ptr<ApplicationPeer> NewApplicationPeer(TApplication& /*application*/, const char* /*programPath*/,
                                                    const TApplicationSettings& settings)
{
    return std::make_unique<web::WebApplicationPeer>(settings);
}

}  // namespace vcl
