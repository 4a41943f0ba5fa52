// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a form from a layout held as data: one row for the window, one row
// per control. A row names the form member that receives the new control and
// the form method that answers its click, so the table alone says what the
// window holds and how it is wired.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <optional>
#include <span>
#include <type_traits>
#include <variant>

template <class Form>
using THandler = void (Form::*)(TObject* Sender);

template <class Form>
struct TFormRow {
    const char* caption;
    int left, top, width, height;  // outer frame
    TColor color;
    TFont font;
    bool horzScrollBarVisible;
    TIcon icon;
    bool visible;
    THandler<Form> onCreate;
};

template <class Form>
struct TControlRow {
    std::variant<TLabel * Form::*, TButton * Form::*, TEdit * Form::*> member;
    const char* name;
    int left, top, width, height;
    const char* text;             // caption of labels and buttons, text of edit boxes
    const char* hint;             // nullptr: none
    std::optional<TColor> color;  // nullopt: the kind's default (labels take the window's)
    TMark mark;                   // shown beside the color
    const TFont* font;            // nullptr: the window's
    bool readOnly;                // edit boxes only
    TCursor cursor;
    bool showHint;  // true: ShowHint on, ParentShowHint off
    bool visible;
    int tabOrder;            // -1: takes no focus
    THandler<Form> onClick;  // nullptr: none
};

template <class Form>
TNotifyEvent Bind(Form& form, THandler<Form> handler)
{
    if (handler == nullptr)
        return {};
    return [&form, handler](TObject* sender) { (form.*handler)(sender); };
}

template <class Form>
void LoadLayout(Form& form, const TFormRow<Form>& window, std::span<const TControlRow<Form>> controls)
{
    form.SetCaption(window.caption);
    form.SetBounds(window.left, window.top, window.width, window.height);
    form.SetColor(window.color);
    // (before the controls are made: a platform may make them in the
    // window's font, and Qt does, loading no font that nothing is drawn in)
    form.SetFont(window.font);
    form.SetHorzScrollBarVisible(window.horzScrollBarVisible);
    form.SetIcon(window.icon);
    form.SetVisible(window.visible);
    form.OnCreate = Bind(form, window.onCreate);

    for (const TControlRow<Form>& row : controls) {
        std::visit(
            [&](auto member) {
                using Control = std::remove_pointer_t<std::remove_reference_t<decltype(form.*member)>>;
                Control* control = form.template CreateControl<Control>();
                form.*member = control;
                control->SetName(row.name);
                if (row.font != nullptr)
                    control->SetFont(*row.font);
                if (row.color)
                    control->SetColor(*row.color);
                if (row.mark != TMark::None)
                    control->SetMark(row.mark);
                control->SetBounds(row.left, row.top, row.width, row.height);
                if constexpr (std::is_same_v<Control, TEdit>) {
                    control->SetText(row.text);
                    control->SetReadOnly(row.readOnly);
                } else {
                    control->SetCaption(row.text);
                }
                if (row.hint != nullptr)
                    control->SetHint(row.hint);
                if (row.showHint)
                    control->SetShowHint(true);
                control->SetCursor(row.cursor);
                control->SetVisible(row.visible);
                control->SetTabOrder(row.tabOrder);
                control->OnClick = Bind(form, row.onClick);
                control->Loaded();
            },
            row.member);
    }
}
