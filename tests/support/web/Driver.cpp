// SPDX-License-Identifier: GPL-3.0-or-later
// The test driver in a browser: the browser's own mouse and keyboard
// (trusted input, through the runner's window.trompilaDriver), the page's
// elements read back from the DOM and their computed style, what a screen
// reader is told from Chromium's accessibility tree, and the message box
// answered from the program's own event loop.
#include "support/Driver.h"

#include "vcl/web/Dom.h"
#include "vcl/web/Peers.h"
#include "vcl/web/Widgets.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace {

// clang-format off
EM_ASYNC_JS(char*, driver_ask, (const char* request), {
    var answer = await window.trompilaDriver(UTF8ToString(request));
    var size = lengthBytesUTF8(answer) + 1;
    var copy = _malloc(size);
    stringToUTF8(answer, copy, size);
    return copy;
});
EM_ASYNC_JS(void, driver_sleep, (int milliseconds), {
    await new Promise(function (resolve) { setTimeout(resolve, milliseconds); });
});
EM_JS(void, driver_start_timer, (int number, int milliseconds), { TrompilaPage.startTimer(number, milliseconds); });
EM_JS(char*, driver_evaluate, (const char* code), {
    var result = String((0, eval)(UTF8ToString(code)));
    var size = lengthBytesUTF8(result) + 1;
    var copy = _malloc(size);
    stringToUTF8(result, copy, size);
    return copy;
});
// clang-format on

// Steps run in the program's event loop after so many milliseconds, as
// Windows' timers run them: the page queues a timer's event, the loop
// hands it back (TimerDue).
std::map<int, std::function<void()>> steps;  // by number
int lastStep = 0;

void After(int milliseconds, std::function<void()> step)
{
    steps[++lastStep] = std::move(step);
    driver_start_timer(lastStep, milliseconds);
}

std::string Taken(char* text)
{
    std::string copy(text);
    std::free(text);
    return copy;
}

// Runs a JavaScript expression in the page and gives its value as text.
std::string Evaluate(const std::string& code) { return Taken(driver_evaluate(code.c_str())); }
int EvaluateInt(const std::string& code) { return std::atoi(Evaluate(code).c_str()); }

// An element's id in the page, and the expression that finds it.
std::string IdOf(const TControl* control) { return "e" + std::to_string(vcl::web::ElementOf(*control)); }
std::string Element(const TControl* control) { return "document.getElementById('" + IdOf(control) + "')"; }
std::string Window(const TForm& form)
{
    return "document.getElementById('e" + std::to_string(vcl::web::WindowOf(form)) + "')";
}

// The JSON text of a string, for requests.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// One field of the runner's JSON answer (flat, as the runner gives it).
std::string Field(const std::string& json, const std::string& name)
{
    const auto key = json.find("\"" + name + "\":");
    if (key == std::string::npos)
        return "";
    std::size_t at = key + name.size() + 3;
    if (json[at] != '"') {
        const auto end = json.find_first_of(",}", at);
        return json.substr(at, end - at);
    }
    std::string value;
    for (++at; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] == '\\')
            ++at;
        value += json[at];
    }
    return value;
}

std::string Ask(const std::string& kind, const std::string& fields = "")
{
    return Taken(driver_ask(("{\"kind\":\"" + kind + "\"" + (fields.empty() ? "" : "," + fields) + "}").c_str()));
}

struct PagePoint {
    int x, y;
};
std::string At(PagePoint point) { return "\"x\":" + std::to_string(point.x) + ",\"y\":" + std::to_string(point.y); }

// A point of an element, from its top left corner, in the page.
PagePoint PointOf(const std::string& element, int dx, int dy)
{
    return {EvaluateInt("Math.round(" + element + ".getBoundingClientRect().left + " + std::to_string(dx) + ")"),
            EvaluateInt("Math.round(" + element + ".getBoundingClientRect().top + " + std::to_string(dy) + ")")};
}
PagePoint Middle(const std::string& element)
{
    return PointOf(element, EvaluateInt("Math.floor(" + element + ".getBoundingClientRect().width / 2)"),
                   EvaluateInt("Math.floor(" + element + ".getBoundingClientRect().height / 2)"));
}

TColor FromCss(const std::string& css)
{
    int r = 0, g = 0, b = 0;
    std::sscanf(css.c_str(), "rgb(%d, %d, %d", &r, &g, &b);
    std::sscanf(css.c_str(), "rgba(%d, %d, %d", &r, &g, &b);
    return static_cast<TColor>(r) | static_cast<TColor>(g) << 8U | static_cast<TColor>(b) << 16U;
}

void Pump() { Application->ProcessMessages(); }

}  // namespace

void vcl::web::TimerDue(int number)
{
    if (const auto step = steps.find(number); step != steps.end()) {
        const std::function<void()> run = std::move(step->second);
        steps.erase(step);
        run();
    }
}

void ClickOn(const TControl* control)
{
    if (EvaluateInt(Element(control) + ".getClientRects().length") == 0) {
        Pump();  // nothing shown there to click
        return;
    }
    Ask("click", At(Middle(Element(control))));
    Pump();
}

void DoubleClickOn(const TControl* control)
{
    Ask("dblclick", At(Middle(Element(control))));
    Pump();
}

// What the page draws selected: a text box's selection (the rest of the
// page's selection is never over a control's text).
std::string SelectedText(const TControl* control)
{
    const std::string e = Element(control);
    return Evaluate("(function () { var e = " + e +
                    "; return e.tagName === 'INPUT' ? "
                    "e.value.substring(e.selectionStart, e.selectionEnd) : ''; })()");
}

void ClickAt(const TForm& form, ClientPoint at)
{
    Ask("click", At(PointOf(Window(form), at.x, at.y)));
    Pump();
}

void PressAndRelease(const TForm& form, ClientPoint press, ClientPoint release)
{
    Ask("down", At(PointOf(Window(form), press.x, press.y)));
    Ask("up", At(PointOf(Window(form), release.x, release.y)));
    Pump();
}

// Over the part of the window that shows.
void TurnWheel(const TForm&, int delta)
{
    Ask("wheel", At(Middle("document.getElementById('screen')")) + ",\"delta\":" + std::to_string(-delta));
    Pump();
}

void PressKey(const TForm&, char key)
{
    std::string name;
    switch (key) {
    case '\t':
        name = "Tab";
        break;
    case ' ':
        name = "Space";
        break;
    case '\r':
        name = "Enter";
        break;
    case '\x1b':
        name = "Escape";
        break;
    case arrowLeft:
        name = "ArrowLeft";
        break;
    case arrowRight:
        name = "ArrowRight";
        break;
    case arrowUp:
        name = "ArrowUp";
        break;
    case arrowDown:
        name = "ArrowDown";
        break;
    default:
        name = std::string(1, key);
    }
    Ask("key", "\"key\":" + Quoted(name));
    Pump();
}

void FocusOn(const TControl* control) { Evaluate(Element(control) + ".focus()"); }

bool HasFocus(const TControl& control) { return Evaluate("document.activeElement === " + Element(&control)) == "true"; }

void TypeInto(const TControl* control, const std::string& text)
{
    FocusOn(control);
    Ask("type", "\"text\":" + Quoted(text));
    for (const char* key : {"Backspace", "Delete", "Control+V"})
        Ask("key", "\"key\":" + Quoted(key));
    Pump();
}

// The pointer comes to rest on the control; the page's hint shows after
// its delay.
std::string HintAfterResting(const TControl* control)
{
    Ask("move", At(PointOf(Window(control->Owner()), -5, -5)));
    Ask("move", At(Middle(Element(control))));
    constexpr int patienceMs = 2500, stepMs = 50;
    for (int waited = 0; waited < patienceMs; waited += stepMs) {
        if (Evaluate("!document.getElementById('tip').hidden") == "true")
            return Evaluate("document.getElementById('tip').textContent");
        driver_sleep(stepMs);
    }
    return "";
}

void ProcessEvents() { Pump(); }

// The page empties its live region before it fills it, a moment later.
std::vector<std::string> TakeAnnouncements(const TForm&)
{
    constexpr int regionFilledMs = 250;
    Pump();
    driver_sleep(regionFilledMs);
    Pump();
    std::vector<std::string> heard;
    const int count = EvaluateInt("TrompilaPage.announced.length");
    for (int i = 0; i < count; ++i)
        heard.push_back(Evaluate("TrompilaPage.announced[" + std::to_string(i) + "]"));
    Evaluate("TrompilaPage.announced.length = 0");
    return heard;
}

// A new window has the browser's viewport as it is, and its own size: the
// page does not scale it to the viewport here, so that a test places the
// pointer by the window's pixels.
bool WaitUntilShown(const TForm& form)
{
    Evaluate("document.getElementById('screen').removeAttribute('style')");
    Evaluate("TrompilaPage.setFitting(false)");
    Pump();
    return Evaluate("!" + Window(form) + ".hidden") == "true";
}

void Soon(std::function<void()> step) { After(0, std::move(step)); }

// A page has no close box: the window closes as its closing does.
void CloseFromFrame(const TForm& form)
{
    vcl::dom::CloseWindow(vcl::web::WindowOf(form));
    Pump();
}

AccessibleInfo AccessibleOf(const TControl* control)
{
    const std::string answer = Ask("accessible", "\"id\":" + Quoted(IdOf(control)));
    AccessibleInfo info;
    const std::string role = Field(answer, "role");
    info.role = role == "button"                                             ? Role::Button
                : role == "radio"                                            ? Role::RadioButton
                : role == "textbox"                                          ? Role::EditableText
                : role == "StaticText" || role == "text" || role == "status" ? Role::StaticText
                                                                             : Role::Other;
    info.name = Field(answer, "name");
    info.description = Field(answer, "description");
    info.checked = Field(answer, "checked") == "true";
    return info;
}

// A button or radio button the browser shows and takes can be pressed.
std::vector<std::string> AccessibleActions(const TControl* control)
{
    const std::string answer = Ask("accessible", "\"id\":" + Quoted(IdOf(control)));
    const std::string role = Field(answer, "role");
    if ((role == "button" || role == "radio") && Field(answer, "disabled") != "true" &&
        Field(answer, "ignored") != "true")
        return {"Press"};
    return {};
}

// ARIA names no action: a screen reader says its own word.
std::string PressActionName(const TControl*) { return ""; }

// A screen reader's press is the element's click() (which a modal box does
// not stop); its focus, the element's focus().
void StartAccessibleAction(const TControl* control, const std::string& action)
{
    if (action == "Press")
        Evaluate(Element(control) + ".click()");
    else if (action == "SetFocus")
        Evaluate(Element(control) + ".focus()");
}

void SettleAccessibleActions() { Pump(); }

ShownControl Shown(const TControl* control)
{
    const std::string e = Element(control);
    const std::string w = Window(control->Owner());
    ShownControl shown;
    // Where the page lays it out; a hidden element has no layout, only the
    // place it keeps.
    shown.visible = EvaluateInt(e + ".getClientRects().length") > 0;
    const auto length = [&](const char* laidOut, const char* kept) {
        return shown.visible ? EvaluateInt(e + "." + laidOut) : EvaluateInt("parseInt(" + e + ".style." + kept + ")");
    };
    shown.left = length("offsetLeft", "left");
    shown.top = length("offsetTop", "top");
    shown.width = length("offsetWidth", "width");
    shown.height = length("offsetHeight", "height");
    // a group of choices lies in the window and takes no room: its members
    // are placed on the window
    shown.onClientArea =
        Evaluate(w + ".contains(" + e + ") && (" + e + ".offsetParent === " + w + " || " + e + ".hidden)") == "true";
    shown.text = Evaluate("(" + e + ".tagName === 'INPUT' ? " + e + ".value : " + e + ".textContent)");
    shown.hint = Evaluate(e + ".dataset.hint || ''");
    shown.background = FromCss(Evaluate("getComputedStyle(" + e + ").backgroundColor"));
    shown.textColor = FromCss(Evaluate("getComputedStyle(" + e + ").color"));
    shown.opaque = Evaluate("getComputedStyle(" + e + ").backgroundColor") != "rgba(0, 0, 0, 0)";
    shown.fontPixels = EvaluateInt("parseFloat(getComputedStyle(" + e + ").fontSize)");
    // The face the browser draws with, from Chromium: for a control with no
    // text yet, a sample in the same place and style.
    const bool sample = shown.text.empty() || !shown.visible;
    if (sample)
        Evaluate("(function () { var s = document.createElement('span'); s.id = 'font-sample'; "
                 "s.style.font = getComputedStyle(" +
                 e + ").font; s.textContent = 'Aa'; " + w +
                 ".appendChild(s); return s.offsetWidth; })()");  // laid out before it is asked about
    shown.fontFamily = Field(Ask("font", "\"id\":" + Quoted(sample ? "font-sample" : IdOf(control))), "family");
    if (sample)
        Evaluate("document.getElementById('font-sample').remove()");
    shown.arrowCursor = Evaluate(e + ".style.cursor") == "default";  // set for the control, not the browser's own
    shown.takesFocus = Evaluate(e + ".tabIndex >= 0 && " + e + ".tagName !== 'DIV'") == "true";
    // A radio button's box refuses typing without being marked readonly.
    shown.readOnly = Evaluate("Boolean(" + e + ".readOnly) || " + e + ".dataset.readOnly === 'true'") == "true";
    return shown;
}

ShownWindow Shown(const TForm& form)
{
    const std::string w = Window(form);
    ShownWindow shown;
    shown.title = Evaluate("document.title");
    shown.width = EvaluateInt(w + ".offsetWidth");
    shown.height = EvaluateInt(w + ".offsetHeight");
    shown.clientWidth = EvaluateInt(w + ".clientWidth");
    shown.largestWidth = shown.width;
    shown.largestHeight = shown.height;
    shown.background = FromCss(Evaluate("getComputedStyle(" + w + ").backgroundColor"));
    shown.visible = Evaluate("!" + w + ".hidden") == "true";
    const std::string screen = "document.getElementById('screen')";
    shown.horizontalScrollBar = EvaluateInt(screen + ".scrollWidth > " + screen + ".clientWidth && getComputedStyle(" +
                                            screen + ").overflowX !== 'hidden'") != 0;
    shown.verticalScrollBar = Evaluate(screen + ".scrollHeight > " + screen + ".clientHeight && " + screen +
                                       ".style.overflowY === 'auto'") == "true";
    shown.scrolledDown = EvaluateInt(screen + ".scrollTop");
    return shown;
}

// The browser's viewport is the window's frame: the screen element stands
// for it, at the size given, scrolling down (never sideways) what it does
// not hold.
void ResizeWindow(const TForm&, int width, int height)
{
    Evaluate("(function () { var s = document.getElementById('screen').style; s.width = '" + std::to_string(width) +
             "px'; s.height = '" + std::to_string(height) +
             "px'; s.overflowY = 'auto'; s.overflowX = 'hidden'; return 1; })()");
    Pump();
}

bool WindowHasFrame() { return false; }

TColor Drawn(TColor color)
{
    const std::string css = vcl::dom::CssColor(color);
    if (css.rfind("var(", 0) != 0)
        return color;
    const std::string variable = css.substr(4, css.size() - 5);
    return FromCss(Evaluate("(function () { var s = document.createElement('span'); s.style.color = 'var(" + variable +
                            ")'; document.body.appendChild(s); var c = getComputedStyle(s).color; s.remove(); "
                            "return c; })()"));
}

namespace {

// Measured by the page's layout of a span, not by the implementation's
// canvas (an oracle of its own).
std::pair<int, int> Measure(const TForm& form, const TFont& font, const std::string& text)
{
    const std::string size =
        Evaluate("(function () { var s = document.createElement('span'); s.style.fontFamily = " +
                 Quoted(vcl::web::FontFamily(font)) + "; s.style.fontSize = '" +
                 std::to_string(font.Height < 0 ? -font.Height : font.Height) +
                 "px'; s.style.whiteSpace = 'pre'; s.style.position = 'absolute'; s.textContent = " + Quoted(text) +
                 "; " + Window(form) +
                 ".appendChild(s); var r = s.getBoundingClientRect(); s.remove(); "
                 "return Math.ceil(r.width) + ' ' + Math.ceil(r.height); })()");
    int width = 0, height = 0;
    std::sscanf(size.c_str(), "%d %d", &width, &height);
    return {width, height};
}

}  // namespace

int TextWidth(const TForm& form, const TFont& font, const std::string& text) { return Measure(form, font, text).first; }
int LineHeight(const TForm& form, const TFont& font) { return Measure(form, font, "X").second; }

// A page has one icon, the program's; no window has one of its own.
Picture WindowIcon(const TForm&) { return {}; }
Picture ApplicationIcon() { return {}; }
Picture ResourcePicture(const std::string&) { return {}; }

std::string ProgramFileBaseName()
{
    const std::string page = vcl::dom::PageFile();
    return page.substr(0, page.find_last_of('.'));
}

// The page's own texts are the few it carries (vcl/web), no translation of
// a platform's: the box's button says "OK" in every language.
std::string PlatformButtonText(const std::string& english) { return english; }
bool PlatformHasTexts(const std::string&) { return false; }

bool ModalBoxOpen() { return Evaluate("document.getElementById('box').open") == "true"; }

// Looks for the box from the program's own event loop, which the box's
// loop goes on running; the next look is asked for before whileOpen runs,
// so that a box opened from under the one being answered (the page shows
// each box anew, counted in its data-shown) is seen, recorded and closed.
struct MessageBoxAnswerer::Impl {
    std::function<void()> whileOpen;
    BoxClosing closing = BoxClosing::OkButton;
    std::vector<SeenMessage> seen;
    int pollMs = 5;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::string answering;  // the box being answered, by its count; "" for none

    void Arm()
    {
        After(pollMs, [this, alive = alive] {
            if (*alive)
                Tick();
        });
    }
    void Tick()
    {
        Arm();
        const std::string shown = Evaluate("document.getElementById('box').dataset.shown || ''");
        if (!ModalBoxOpen() || shown == answering || shown == lastSeen)
            return;
        lastSeen = shown;
        SeenMessage message{Evaluate("document.querySelector('#box .text').textContent"),
                            Evaluate("document.querySelector('#box .caption').textContent"),
                            {Evaluate("document.querySelector('#box button').textContent")},
                            Evaluate("document.getElementById('box').matches(':modal')") == "true",
                            Evaluate("getComputedStyle(document.querySelector('#box .text')).fontFamily")};
        seen.push_back(message);
        if (!answering.empty()) {
            Close(BoxClosing::OkButton);
            return;
        }
        answering = shown;
        if (whileOpen)
            whileOpen();
        if (ModalBoxOpen() && Evaluate("document.getElementById('box').dataset.shown") == shown)
            Close(closing);
        answering.clear();
    }
    // As a person closes it; a page's box has no close box of its own.
    static void Close(BoxClosing how)
    {
        switch (how) {
        case BoxClosing::OkButton:
            Ask("click", At(Middle("document.querySelector('#box button')")));
            return;
        case BoxClosing::Enter:
            Ask("key", "\"key\":\"Enter\"");
            return;
        case BoxClosing::Escape:
        case BoxClosing::CloseButton:
            Ask("key", "\"key\":\"Escape\"");
            return;
        }
    }

private:
    std::string lastSeen;
};

MessageBoxAnswerer::MessageBoxAnswerer(std::function<void()> whileOpen, int pollMs, BoxClosing closing)
    : impl_(std::make_unique<Impl>())
{
    impl_->whileOpen = std::move(whileOpen);
    impl_->pollMs = pollMs;
    impl_->closing = closing;
    impl_->Arm();
}

MessageBoxAnswerer::~MessageBoxAnswerer() { *impl_->alive = false; }

const std::vector<SeenMessage>& MessageBoxAnswerer::Seen() const { return impl_->seen; }
