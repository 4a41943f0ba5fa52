// SPDX-License-Identifier: GPL-3.0-or-later
// The window as data: its own properties, then one row per control in the
// order they are created. Positions are pixels at 96 pixels per inch from
// the top left corner of the client area.
#include "vcl/Layout.h"
#include "ui/Painting.h"
#include "ui/ScreenReader.h"
#include "ui/Tfm.h"

#include <optional>

namespace {

// Describes the window in constant tables and builds it from them in one call. Each control row
// ties a member of the form to its place, look, tab position and click handler, so most changes to
// the window are changes to a row. The cells stand 72 pixels apart across and 40 down, which
// leaves gaps of 7 and 6 around their 65 by 34 boxes. The swatches are 25 wide but only 24 apart,
// so neighbors overlap by one pixel.
const char* const swatchHint = "Cliquez sur la couleur que vous voulez utiliser";
// Shared by the ten rows Edit7 to Edit16. These also share one handler, Edit7Change, which
// therefore has to tell the cells apart by the sender it is given, while each swatch has a handler
// of its own.
const char* const cellHint = "Cliquez sur chaque nombre que vous voulez colorier";

// Negative heights, in the Windows convention, measure the characters without the extra line
// spacing: at 96 pixels per inch, 11 is about 8 points, 13 about 10 and 19 about 14 (19 * 72 / 96
// = 14.25).
const TFont windowFont{"Comic Sans MS", -11, clWindowText};
const TFont labelFont{"Comic Sans MS", -13, clWindowText};
const TFont cellFont{"Comic Sans MS", -19, clWindowText};

// An empty value means that the row names no background at all, which is not the same as naming
// white.
constexpr std::optional<TColor> kindDefault = std::nullopt;
// The swatches' colors and marks, from the palette's pairing of swatch and
// code.
constexpr TColor sw1 = SwatchColor(&Tfm::Edit1), sw2 = SwatchColor(&Tfm::Edit2), sw3 = SwatchColor(&Tfm::Edit3),
                 sw4 = SwatchColor(&Tfm::Edit4), sw5 = SwatchColor(&Tfm::Edit5), sw6 = SwatchColor(&Tfm::Edit6);
// Looked up from the swatch colors at compile time, so a change in the palette's pairing moves
// color and mark together. A white swatch gets no mark.
constexpr TMark mk1 = MarkOf(sw1), mk2 = MarkOf(sw2), mk3 = MarkOf(sw3), mk4 = MarkOf(sw4), mk5 = MarkOf(sw5),
                mk6 = MarkOf(sw6), unmarked = TMark::None;
// These words and those below are plain bools: the compiler accepts a word from one column in
// another, so the order in a row needs care.
constexpr bool readOnly = true, editable = false;
// Kept in step with the hint text by hand: rows with a text say hinted, rows with nullptr say
// unhinted.
constexpr bool hinted = true, unhinted = false;
// Only the valid button starts hidden; it still holds its tab position, 17, between the last cell
// and fin.
constexpr bool shown = true, hidden = false;
// Lies outside the tab positions in use, which run from 0 to 18 without a gap or a duplicate; the
// four labels carry it. A control inserted in the middle means renumbering those after it.
constexpr int noFocus = -1;
// Swatches and cells are edit controls that serve as things to click, so they ask for the arrow
// instead of the text beam usual over an edit field. Labels and buttons keep the standard cursor.
constexpr auto arrow = TCursor::crArrow, standard = TCursor::crDefault;

const TFormRow<Tfm> window{
    "TROMPILA", 60, 100, 717, 316, clBtnFace, windowFont, false, TIcon{"WINDOWICON"}, shown, &Tfm::FormCreate,
};

// clang-format off
const TControlRow<Tfm> controls[] = {
//   member        name      left  top  wid  hei  caption or text                           hint             background   mark      font        read-only cursor    hint      visible tab      click
    {&Tfm::Label1, "Label1",  480, 128, 137, 18, "Couleur sélectionnée : ",                  nullptr,          kindDefault, unmarked, &labelFont, editable, standard, unhinted, shown,  noFocus, nullptr},
    {&Tfm::Label2, "Label2",  480, 152,  44, 18, "Aucune",                                   nullptr,          kindDefault, unmarked, &labelFont, editable, standard, unhinted, shown,  noFocus, nullptr},
    {&Tfm::Label3, "Label3",   40,  56,   4, 18, "",                                         nullptr,          kindDefault, unmarked, &labelFont, editable, standard, unhinted, shown,  noFocus, nullptr},
    {&Tfm::Label4, "Label4",  480, 184, 189, 15, "(Sélectionnez le blanc pour corriger)",    nullptr,          kindDefault, unmarked, nullptr,    editable, standard, unhinted, shown,  noFocus, nullptr},
    {&Tfm::debut,  "debut",    40,  16,  97, 25, "Nouvelle liste", "Cliquez ici pour commencer",                kindDefault, unmarked, nullptr,    editable, standard, hinted,   shown,  0,       &Tfm::debutClick},
    {&Tfm::Edit1,  "Edit1",   480,  96,  25, 23, "",                                         swatchHint,       sw1,         mk1,      nullptr,    readOnly, arrow,    hinted,   shown,  1,       &Tfm::Edit1Change},
    {&Tfm::Edit2,  "Edit2",   504,  96,  25, 23, "",                                         swatchHint,       sw2,         mk2,      nullptr,    readOnly, arrow,    hinted,   shown,  2,       &Tfm::Edit2Change},
    {&Tfm::Edit3,  "Edit3",   528,  96,  25, 23, "",                                         swatchHint,       sw3,         mk3,      nullptr,    readOnly, arrow,    hinted,   shown,  3,       &Tfm::Edit3Change},
    {&Tfm::Edit4,  "Edit4",   552,  96,  25, 23, "",                                         swatchHint,       sw4,         mk4,      nullptr,    readOnly, arrow,    hinted,   shown,  4,       &Tfm::Edit4Change},
    {&Tfm::Edit5,  "Edit5",   576,  96,  25, 23, "",                                         swatchHint,       sw5,         mk5,      nullptr,    readOnly, arrow,    hinted,   shown,  5,       &Tfm::Edit5Change},
    {&Tfm::Edit6,  "Edit6",   600,  96,  25, 23, "",                                         swatchHint,       sw6,         mk6,      nullptr,    readOnly, arrow,    hinted,   shown,  6,       &Tfm::Edit6Change},
    {&Tfm::Edit7,  "Edit7",    64,  96,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  7,       &Tfm::Edit7Change},
    {&Tfm::Edit8,  "Edit8",   136,  96,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  8,       &Tfm::Edit7Change},
    {&Tfm::Edit9,  "Edit9",   208,  96,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  9,       &Tfm::Edit7Change},
    {&Tfm::Edit10, "Edit10",  280,  96,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  10,      &Tfm::Edit7Change},
    {&Tfm::Edit11, "Edit11",  352,  96,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  11,      &Tfm::Edit7Change},
    {&Tfm::Edit12, "Edit12",   64, 136,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  12,      &Tfm::Edit7Change},
    {&Tfm::Edit13, "Edit13",  136, 136,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  13,      &Tfm::Edit7Change},
    {&Tfm::Edit14, "Edit14",  208, 136,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  14,      &Tfm::Edit7Change},
    {&Tfm::Edit15, "Edit15",  280, 136,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  15,      &Tfm::Edit7Change},
    {&Tfm::Edit16, "Edit16",  352, 136,  65, 34, "",                                         cellHint,         kindDefault, unmarked, &cellFont,  readOnly, arrow,    hinted,   shown,  16,      &Tfm::Edit7Change},
    {&Tfm::valid,  "valid",   192, 200,  97, 25, "Contrôler", "Cliquez ici pour faire contrôler vos réponses",  kindDefault, unmarked, nullptr,    editable, standard, hinted,   hidden, 17,      &Tfm::validClick},
    {&Tfm::fin,    "fin",     544,  16,  97, 25, "Quitter",                                  nullptr,          kindDefault, unmarked, nullptr,    editable, standard, unhinted, shown,  18,      &Tfm::finClick},
};
// clang-format on

}  // namespace

void BuildLayout(Tfm& form)
{
    // The rows hold pointers to members, not controls, so the tables can be constant and are
    // applied to whichever form is passed in.
    LoadLayout<Tfm>(form, window, controls);
    // Comes second because the controls must exist before they can be given names.
    NameControlsForScreenReaders(form);
}
