// SPDX-License-Identifier: GPL-3.0-or-later
// TROMPILA's one window: its layout as one table (Layout.cpp), its click
// handlers (Tfm.cpp), the palette, the color choice and painting
// (Painting), what screen readers are told (ScreenReader). The program's
// map, folder by folder, is the README's "The code".
//
// Tfm adds controls and handlers to TForm and nothing else: it keeps no
// exercise state of its own. A cell's number and painted color (with the
// mark that goes with it) live in the cell, its Tag and Color, where the
// check reads them back. No state is read back from the texts the window
// shows; only what screen readers are told repeats them.
#pragma once

#include "exercise/ExerciseState.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <array>

class Tfm final : public TForm {
public:
    // Controls, in the order the class declares them (Layout.cpp creates
    // them in the order of its table).
    TButton* debut = nullptr;  // "Nouvelle liste"
    TEdit* Edit1 = nullptr;    // swatches: red, lime, yellow, fuchsia, aqua, white
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TEdit* Edit5 = nullptr;
    TLabel* Label1 = nullptr;  // "Couleur sélectionnée : "
    TLabel* Label2 = nullptr;  // the selection label
    TEdit* Edit6 = nullptr;
    TEdit* Edit7 = nullptr;  // number cells: Edit7-Edit11 upper row, Edit12-Edit16 lower
    TEdit* Edit8 = nullptr;
    TEdit* Edit9 = nullptr;
    TEdit* Edit10 = nullptr;
    TEdit* Edit11 = nullptr;
    TEdit* Edit12 = nullptr;
    TEdit* Edit13 = nullptr;
    TEdit* Edit14 = nullptr;
    TEdit* Edit15 = nullptr;
    TEdit* Edit16 = nullptr;
    TButton* valid = nullptr;  // "Contrôler", shown while an exercise is open
    TLabel* Label3 = nullptr;  // the instruction line
    TButton* fin = nullptr;    // "Quitter"
    TLabel* Label4 = nullptr;  // "(Sélectionnez le blanc pour corriger)"

    // Click handlers of the swatches (whatever their names say, they answer
    // clicks, not changes of text) and of all ten number cells.
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void Edit3Change(TObject* Sender);
    void Edit4Change(TObject* Sender);
    void Edit5Change(TObject* Sender);
    void Edit6Change(TObject* Sender);
    void Edit7Change(TObject* Sender);
    void debutClick(TObject* Sender);
    void validClick(TObject* Sender);
    void finClick(TObject* Sender);
    void FormCreate(TObject* Sender);
};

// Creates the window's controls from its layout table (Layout.cpp).
void BuildLayout(Tfm& form);

// The ten number cells of a window, Edit7 to Edit16: the upper row left to
// right, then the lower row.
std::array<TEdit*, cellCount> NumberCellsOf(const Tfm& form);

// Fills numberCells with Edit7 to Edit16, through fm.
void BindCells();
