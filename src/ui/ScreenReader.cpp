// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenReader.h"

#include "exercise/ColorCodes.h"
#include "exercise/ExerciseState.h"
#include "ui/Painting.h"
#include "ui/Tfm.h"

#include <optional>

namespace {

// A display color as a pupil names it; none for a color of no code.
const char* SpokenColorOf(TColor value)
{
    const std::optional<TColorCode> code = CodeOf(value);
    return code ? colorCodes[*code].word : nullptr;
}

// "405, rouge"; "case vide" before the first exercise. A color that is not
// one of the palette's is not named.
String CellDescription(const TEdit& cell)
{
    String description = cell.Text().empty() ? String("case vide") : cell.Text();
    if (const char* color = SpokenColorOf(cell.Color()))
        description += String(", ") + color;
    return description;
}

const char* const correctionHeading = "Corrigé : ";

// The swatch of the chosen code is checked; none while no swatch has been
// clicked since the last new list (the white swatch, once clicked, is
// checked as any other).
void CheckSwatch(const Tfm& form, std::optional<TColorCode> chosen)
{
    for (const SwatchRow& row : palette)
        (form.*row.swatch)->SetAccessibleChecked(chosen == row.code);
}

}  // namespace

void NameControlsForScreenReaders(Tfm& form)
{
    for (const SwatchRow& row : palette) {
        TEdit* swatch = form.*row.swatch;
        swatch->SetAccessibleName(colorCodes[row.code].word);
        swatch->SetAccessibleDescription(swatch->Hint());
        swatch->SetAccessibleRole(vcl::AccessibleRole::RadioButton);
        swatch->SetAccessibleAction("Choisir");
        swatch->SetAccessibleGroup("Couleurs");
    }
    // numberCells is filled only by the creation event, after the layout.
    for (TEdit* cell : NumberCellsOf(form)) {
        cell->OnDescribe = [](TControl* sender) { return CellDescription(*static_cast<TEdit*>(sender)); };
        cell->SetAccessibleName(CellDescription(*cell));
        cell->SetAccessibleDescription(cell->Hint());
        cell->SetAccessibleRole(vcl::AccessibleRole::Button);
        cell->SetAccessibleAction("Colorier");
    }
    CheckSwatch(form, std::nullopt);
    // Each new choice is announced wherever the focus is.
    form.Label2->SetAccessibleRole(vcl::AccessibleRole::Status);
    form.Label2->OnDescribe = [&form](TControl*) { return form.Label2->Caption(); };
    form.Label2->SetAccessibleName(form.Label2->Caption());
    form.Label3->OnDescribe = [&form](TControl*) { return form.Label3->Caption(); };
    form.Label3->SetAccessibleDescription("Consigne");
    form.SetAccessibleHeading(*form.Label3);
    form.Label2->SetAccessibleDescription("Couleur sélectionnée");
    for (TButton* button : {form.debut, form.valid, form.fin})
        button->SetAccessibleAction("Appuyer");
    form.debut->SetAccessibleDescription(form.debut->Hint());
    form.valid->SetAccessibleDescription(form.valid->Hint());
}

void TellChoice(Tfm& form, TColorCode code) { CheckSwatch(form, code); }

void TellChoiceCleared(Tfm& form) { CheckSwatch(form, std::nullopt); }

void TellRule(Tfm& form)
{
    const String& rule = form.Label3->Caption();
    for (TEdit* cell : NumberCellsOf(form))
        cell->SetAccessibleDescription(rule.empty() ? cell->Hint() : rule);
    if (!rule.empty())
        form.Announce(rule);
}

CellColors PaintedColors()
{
    CellColors colors{};
    for (std::size_t index = 1; index <= cellCount; ++index)
        colors[index - 1] = numberCells[index]->Color();
    return colors;
}

void AnnounceCorrection(const CellColors& before)
{
    String said;
    for (std::size_t index = 1; index <= cellCount; ++index) {
        const TEdit* cell = numberCells[index];
        if (cell->Color() == before[index - 1])
            continue;
        said += said.empty() ? correctionHeading : ", ";
        said += cell->Text();
        if (const char* color = SpokenColorOf(cell->Color()))
            said += String(" ") + color;
    }
    if (!said.empty())
        fm->Announce(said);
}
