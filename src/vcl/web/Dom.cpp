// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/web/Dom.h"

namespace vcl::dom {

Event NextEvent()
{
    // One number carries both parts: kind 2 for element 7 comes as 2 * eventKindUnit + 7, so an
    // element's number has to stay below the unit.
    const int code = NextEventCode();
    return {static_cast<EventKind>(code / eventKindUnit), code % eventKindUnit};
}

Event WaitForEvent()
{
    for (;;) {
        if (const Event event = NextEvent(); event.kind != EventKind::None)
            return event;
        // Reached only with nothing queued; the loop then looks again, so a wait that ends without
        // an event does no harm.
        AwaitEvent();
    }
}

void Breathe()
{
    if (PageDue())
        GivePageTurn();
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
        // The lowest byte is red, so it is written first: 0x00FF8000 gives "#0080ff".
        const unsigned channel = (color >> shift) & 0xFFU;
        css += hex[channel >> 4U];
        css += hex[channel & 0xFU];
    }
    return css;
}

}  // namespace vcl::dom
