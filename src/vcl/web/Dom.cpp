// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/web/Dom.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
EM_JS(int, page_new_window, (), { return TrompilaPage.newWindow(); });
EM_JS(int, page_new_control, (int window, int kind), { return TrompilaPage.newControl(window, kind); });
EM_JS(void, page_remove, (int id), { TrompilaPage.remove(id); });
EM_JS(void, page_place, (int id, int left, int top, int width, int height), {
    TrompilaPage.place(id, left, top, width, height);
});
EM_JS(void, page_set_text, (int id, const char* text), { TrompilaPage.setText(id, UTF8ToString(text)); });
EM_JS(char*, page_text, (int id), {
    var text = TrompilaPage.text(id);
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, page_set_font, (int id, const char* family, int pixels), {
    TrompilaPage.setFont(id, UTF8ToString(family), pixels);
});
EM_JS(void, page_set_colors, (int id, const char* background, const char* text), {
    TrompilaPage.setColors(id, UTF8ToString(background), UTF8ToString(text));
});
EM_JS(void, page_set_mark, (int id, const char* path, int left, int top, int side), {
    TrompilaPage.setMark(id, UTF8ToString(path), left, top, side);
});
EM_JS(void, page_set_visible, (int id, int visible), { TrompilaPage.setVisible(id, visible !== 0); });
EM_JS(void, page_set_read_only, (int id, int readOnly), { TrompilaPage.setReadOnly(id, readOnly !== 0); });
EM_JS(void, page_set_arrow_cursor, (int id, int arrow), { TrompilaPage.setArrowCursor(id, arrow !== 0); });
EM_JS(void, page_set_hint, (int id, const char* hint), { TrompilaPage.setHint(id, UTF8ToString(hint)); });
EM_JS(void, page_set_name, (int id, const char* name), { TrompilaPage.setName(id, UTF8ToString(name)); });
EM_JS(void, page_set_description, (int id, const char* text), {
    TrompilaPage.setDescription(id, UTF8ToString(text));
});
EM_JS(void, page_set_tab_stop, (int id), { TrompilaPage.setTabStop(id); });
EM_JS(void, page_focus, (int id), { TrompilaPage.focus(id); });
EM_JS(int, page_has_focus, (int id), { return TrompilaPage.hasFocus(id) ? 1 : 0; });
EM_JS(void, page_set_role, (int id, int role), { TrompilaPage.setRole(id, role); });
EM_JS(void, page_set_checked, (int id, int checked), { TrompilaPage.setChecked(id, checked !== 0); });
EM_JS(void, page_set_group, (int id, const char* group), { TrompilaPage.setGroup(id, UTF8ToString(group)); });
EM_JS(void, page_arrange, (int window, const int* ids, int count), {
    TrompilaPage.arrange(window, Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count)));
});
EM_JS(void, page_announce, (const char* text), { TrompilaPage.announce(UTF8ToString(text)); });
EM_JS(void, page_measure, (const char* family, int pixels, const char* text, int* extent), {
    var measured = TrompilaPage.measure(UTF8ToString(family), pixels, UTF8ToString(text));
    HEAP32[extent >> 2] = measured[0];
    HEAP32[(extent >> 2) + 1] = measured[1];
});
EM_JS(void, page_set_title, (const char* title), { TrompilaPage.setTitle(UTF8ToString(title)); });
EM_JS(void, page_set_window_size, (int id, int width, int height), {
    TrompilaPage.setWindowSize(id, width, height);
});
EM_JS(void, page_set_window_color, (int id, const char* color), {
    TrompilaPage.setWindowColor(id, UTF8ToString(color));
});
EM_JS(void, page_show_window, (int id), { TrompilaPage.showWindow(id); });
EM_JS(void, page_close_window, (int id), { TrompilaPage.closeWindow(id); });
EM_JS(void, page_show_box, (const char* caption, const char* text), {
    TrompilaPage.showBox(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(void, page_failure, (const char* caption, const char* text), {
    TrompilaPage.failure(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(void, page_ended, (), { TrompilaPage.ended(); });
EM_JS(void, page_set_texts, (const char* ok, const char* ended, const char* turn), {
    TrompilaPage.setTexts(UTF8ToString(ok), UTF8ToString(ended), UTF8ToString(turn));
});
EM_JS(char*, page_file, (), {
    var name = decodeURIComponent(location.pathname.split('/').pop()) || 'index.html';
    var size = lengthBytesUTF8(name) + 1;
    var copy = _malloc(size);
    stringToUTF8(name, copy, size);
    return copy;
});
EM_JS(int, page_next_event, (), { return TrompilaPage.nextEvent(); });
EM_ASYNC_JS(void, page_wait_for_event, (), { await TrompilaPage.waitForEvent(); });
EM_JS(void, page_wake, (), { TrompilaPage.wake(); });
EM_JS(int, page_due, (), { return TrompilaPage.due() ? 1 : 0; });
EM_ASYNC_JS(void, page_pause, (), { await TrompilaPage.pause(); });
EM_JS(void, page_start_timer, (int number, int milliseconds), { TrompilaPage.startTimer(number, milliseconds); });
// clang-format on

}  // namespace

namespace vcl::dom {

int NewWindow() { return page_new_window(); }
int NewControl(int window, ControlKind kind) { return page_new_control(window, static_cast<int>(kind)); }
void Remove(int element) { page_remove(element); }
void Place(int element, int left, int top, int width, int height) { page_place(element, left, top, width, height); }
void SetText(int element, const String& text) { page_set_text(element, text.c_str()); }
// A string the page made on the program's heap, taken over.
String Taken(char* text)
{
    String copy(text);
    std::free(text);
    return copy;
}

String Text(int element) { return Taken(page_text(element)); }
void SetFont(int element, const String& family, int pixels) { page_set_font(element, family.c_str(), pixels); }
void SetColors(int element, const String& background, const String& text)
{
    page_set_colors(element, background.c_str(), text.c_str());
}
void SetMark(int element, const String& path, int left, int top, int side)
{
    page_set_mark(element, path.c_str(), left, top, side);
}
void SetVisible(int element, bool visible) { page_set_visible(element, visible ? 1 : 0); }
void SetReadOnly(int element, bool readOnly) { page_set_read_only(element, readOnly ? 1 : 0); }
void SetArrowCursor(int element, bool arrow) { page_set_arrow_cursor(element, arrow ? 1 : 0); }
void SetHint(int element, const String& hint) { page_set_hint(element, hint.c_str()); }
void SetAccessibleName(int element, const String& name) { page_set_name(element, name.c_str()); }
void SetAccessibleDescription(int element, const String& description)
{
    page_set_description(element, description.c_str());
}
void SetTabStop(int element) { page_set_tab_stop(element); }
void Focus(int element) { page_focus(element); }
bool HasFocus(int element) { return page_has_focus(element) != 0; }
void SetRole(int element, AccessibleRole role) { page_set_role(element, static_cast<int>(role)); }
void SetChecked(int element, bool checked) { page_set_checked(element, checked ? 1 : 0); }
void SetGroup(int element, const String& group) { page_set_group(element, group.c_str()); }
TextExtent Measure(const String& family, int pixels, const String& text)
{
    int extent[2] = {0, 0};
    page_measure(family.c_str(), pixels, text.c_str(), extent);
    return {extent[0], extent[1]};
}

void SetTitle(const String& title) { page_set_title(title.c_str()); }
void SetWindowSize(int window, int width, int height) { page_set_window_size(window, width, height); }
void SetWindowColor(int window, const String& color) { page_set_window_color(window, color.c_str()); }
void Arrange(int window, const std::vector<int>& elements)
{
    page_arrange(window, elements.data(), static_cast<int>(elements.size()));
}
void Announce(const String& text) { page_announce(text.c_str()); }
void ShowWindow(int window) { page_show_window(window); }
void CloseWindow(int window) { page_close_window(window); }
void ShowBox(const String& caption, const String& text) { page_show_box(caption.c_str(), text.c_str()); }
void Failure(const String& caption, const String& text) { page_failure(caption.c_str(), text.c_str()); }
void Ended() { page_ended(); }
void SetTexts(const PageTexts& texts) { page_set_texts(texts.ok.c_str(), texts.ended.c_str(), texts.turn.c_str()); }
String PageFile() { return Taken(page_file()); }

Event NextEvent()
{
    const int code = page_next_event();
    return {static_cast<EventKind>(code / eventKindUnit), code % eventKindUnit};
}

Event WaitForEvent()
{
    for (;;) {
        if (const Event event = NextEvent(); event.kind != EventKind::None)
            return event;
        page_wait_for_event();
    }
}

void Wake() { page_wake(); }
void StartTimer(int number, int milliseconds) { page_start_timer(number, milliseconds); }
void Breathe()
{
    if (page_due() != 0)
        page_pause();
}

String CssColor(TColor color)
{
    switch (color) {
    case clBtnFace:
        return "var(--face)";
    case clWindow:
        return "var(--window)";
    case clWindowText:
        return "var(--window-text)";
    default:
        break;
    }
    if (IsSystemColor(color))
        return "var(--face)";
    // #rrggbb, from a value laid out 0x00BBGGRR
    const char* const hex = "0123456789abcdef";
    String css = "#";
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const unsigned channel = (color >> shift) & 0xFFU;
        css += hex[channel >> 4U];
        css += hex[channel & 0xFU];
    }
    return css;
}

}  // namespace vcl::dom
