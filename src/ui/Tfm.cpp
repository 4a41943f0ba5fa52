#include "ui/Tfm.h"

#include "exercise/AnswerCheck.h"
#include "exercise/ColorCodes.h"
#include "exercise/ExerciseState.h"
#include "exercise/NewExercise.h"
#include "ui/Painting.h"
#include "vcl/Dialogs.h"

namespace {

void PickSwatch(TColorCode code) { SelectColor(code, colorCodes[code].selectionText); }

}  // namespace

void Tfm::Edit1Change(TObject*) { PickSwatch(ccRed); }
void Tfm::Edit2Change(TObject*) { PickSwatch(ccLime); }
void Tfm::Edit3Change(TObject*) { PickSwatch(ccYellow); }
void Tfm::Edit4Change(TObject*) { PickSwatch(ccFuchsia); }
void Tfm::Edit5Change(TObject*) { PickSwatch(ccAqua); }
// The white swatch is the last on screen but carries code 0, no color.
void Tfm::Edit6Change(TObject*) { PickSwatch(ccWhite); }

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
    ClearCells();
    FillNumbers();
    MakeRule();
    fm->valid->SetVisible(true);
}

// Every cell is checked, even after a wrong one, so that cellCorrect belongs
// wholly to this check. The correction waits until the message is closed,
// and "Contrôler" disappears last, whatever the verdict.
void Tfm::validClick(TObject*)
{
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
}

void Tfm::finClick(TObject*) { fm->Close(); }

void Tfm::FormCreate(TObject*)
{
    Randomize();
    BindCells();
}

void BindCells()
{
    TEdit* const cells[cellCount] = {fm->Edit7,  fm->Edit8,  fm->Edit9,  fm->Edit10, fm->Edit11,
                                     fm->Edit12, fm->Edit13, fm->Edit14, fm->Edit15, fm->Edit16};
    for (std::size_t index = 1; index <= cellCount; ++index)
        numberCells[index] = cells[index - 1];
}
