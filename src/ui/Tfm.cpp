// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Tfm.h"

#include "exercise/AnswerCheck.h"
#include "exercise/ColorCodes.h"
#include "exercise/ExerciseState.h"
#include "exercise/NewExercise.h"
#include "ui/Painting.h"
#include "ui/ScreenReader.h"
#include "vcl/Dialogs.h"

namespace {

void PickSwatch(SwatchMember swatch)
{
    const TColorCode code = CodeOfSwatch(swatch);
    TellChoice(*fm, code);
    SelectColor(code, colorCodes[code].selectionText);
}

}  // namespace

void Tfm::Edit1Change(TObject*) { PickSwatch(&Tfm::Edit1); }
void Tfm::Edit2Change(TObject*) { PickSwatch(&Tfm::Edit2); }
void Tfm::Edit3Change(TObject*) { PickSwatch(&Tfm::Edit3); }
void Tfm::Edit4Change(TObject*) { PickSwatch(&Tfm::Edit4); }
void Tfm::Edit5Change(TObject*) { PickSwatch(&Tfm::Edit5); }
void Tfm::Edit6Change(TObject*) { PickSwatch(&Tfm::Edit6); }

// Cells are compared by identity with the sender; a sender that is no cell
// paints nothing.
void Tfm::Edit7Change(TObject* Sender)
{
    for (TEdit* cell : numberCells)
        if (cell == Sender)
            PaintCell(cell);
}

void Tfm::debutClick(TObject*)
{
    TellChoiceCleared(*fm);
    ClearCells();
    FillNumbers();
    MakeRule();
    TellRule(*fm);
    fm->valid->SetVisible(true);
}

// Every cell is checked, even after a wrong one, so that cellCorrect belongs
// wholly to this check. The correction waits until the message is closed,
// and "Contrôler" disappears, whatever the verdict; then screen readers
// are told what the correction repainted, once the focus has settled.
void Tfm::validClick(TObject*)
{
    const CellColors painted = PaintedColors();
    bool allCorrect = true;
    for (std::uint8_t index = 1; index <= cellCount; ++index) {
        CheckCell(index);
        allCorrect = allCorrect && cellCorrect[index];
    }
    if (allCorrect) {
        ShowMessage(bravoMessage);
    } else {
        ShowMessage(correctionMessage);
        for (std::uint8_t index = 1; index <= cellCount; ++index)
            ShowCorrectColor(index);
    }
    fm->valid->SetVisible(false);
    AnnounceCorrection(painted);
}

void Tfm::finClick(TObject*) { fm->Close(); }

void Tfm::FormCreate(TObject*)
{
    Randomize();
    BindCells();
}

std::array<TEdit*, cellCount> NumberCellsOf(const Tfm& form)
{
    return {form.Edit7,  form.Edit8,  form.Edit9,  form.Edit10, form.Edit11,
            form.Edit12, form.Edit13, form.Edit14, form.Edit15, form.Edit16};
}

void BindCells()
{
    const std::array<TEdit*, cellCount> cells = NumberCellsOf(*fm);
    for (std::size_t index = 1; index <= cellCount; ++index)
        numberCells[index] = cells[index - 1];
}
