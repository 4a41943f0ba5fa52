// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told, read through the platform's accessibility
// interface.
#include "support/ProgramFixture.h"

#include <algorithm>
#include <string>

namespace {

std::string Name(const TControl* control) { return AccessibleOf(control).name; }

class AccessibilityTest : public WindowTest {};

struct Expected {
    const char* control;
    Role role;
    const char* name;
};

TEST_F(AccessibilityTest, EveryControlHasAFrenchNameAndARole)
{
    // Shown as after "Nouvelle liste": a browser leaves hidden elements out
    // of what screen readers are told.
    fm->valid->SetVisible(true);
    const Expected expected[] = {
        {"Label1", Role::StaticText, "Couleur sélectionnée : "},
        {"Label2", Role::StaticText, "Aucune"},
        {"Label4", Role::StaticText, "(Sélectionnez le blanc pour corriger)"},
        {"debut", Role::Button, "Nouvelle liste"},
        {"Edit1", Role::RadioButton, "rouge"},
        {"Edit2", Role::RadioButton, "vert"},
        {"Edit3", Role::RadioButton, "jaune"},
        {"Edit4", Role::RadioButton, "rose"},
        {"Edit5", Role::RadioButton, "bleu"},
        {"Edit6", Role::RadioButton, "blanc"},
        {"Edit7", Role::Button, "case vide"},
        {"Edit16", Role::Button, "case vide"},
        {"valid", Role::Button, "Contrôler"},
        {"fin", Role::Button, "Quitter"},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.control);
        const TControl* control = ControlNamed(want.control);
        ASSERT_NE(control, nullptr);
        const AccessibleInfo accessible = AccessibleOf(control);
        EXPECT_EQ(accessible.role, want.role);
        EXPECT_EQ(accessible.name, want.name);
    }
    EXPECT_EQ(AccessibleOf(fm->Label3).description, "Consigne");
    EXPECT_EQ(AccessibleOf(fm->Edit1).description, "Cliquez sur la couleur que vous voulez utiliser");
    EXPECT_EQ(AccessibleOf(fm->Edit7).description, "Cliquez sur chaque nombre que vous voulez colorier");
}

TEST_F(AccessibilityTest, ACellsNameFollowsItsNumberAndColor)
{
    ClickOn(fm->Edit1);
    ClickOn(fm->Edit8);
    EXPECT_EQ(Name(fm->Edit8), "case vide, rouge") << "painted before any exercise";

    ClickOn(fm->debut);
    for (const TEdit* cell : numberCells)
        EXPECT_EQ(Name(cell), cell->Text() + ", blanc");

    const std::pair<TEdit*, std::string> swatches[] = {{fm->Edit1, "rouge"}, {fm->Edit2, "vert"}, {fm->Edit3, "jaune"},
                                                       {fm->Edit4, "rose"},  {fm->Edit5, "bleu"}, {fm->Edit6, "blanc"}};
    for (const auto& [swatch, word] : swatches) {
        ClickOn(swatch);
        ClickOn(fm->Edit12);
        EXPECT_EQ(Name(fm->Edit12), fm->Edit12->Text() + ", " + word);
    }
}

TEST_F(AccessibilityTest, TheCorrectionRenamesEveryCell)
{
    ClickOn(fm->debut);
    ClickOn(fm->Edit4);
    for (const TEdit* cell : numberCells)
        ClickOn(cell);  // all pink: wrong whatever the rule
    MessageBoxAnswerer answerer;
    ClickOn(fm->valid);
    const char* const words[] = {"blanc", "rouge", "vert", "jaune", "rose", "bleu"};
    const TColor values[] = {clWhite, clRed, clLime, clYellow, clFuchsia, clAqua};
    for (const TEdit* cell : numberCells) {
        const auto code = std::find(std::begin(values), std::end(values), cell->Color()) - std::begin(values);
        ASSERT_LT(code, 6);
        EXPECT_EQ(Name(cell), cell->Text() + ", " + words[code]);
    }
}

TEST_F(AccessibilityTest, TheInstructionAndTheChoiceAreReadable)
{
    ClickOn(fm->debut);
    EXPECT_EQ(Name(fm->Label3), fm->Label3->Caption());
    EXPECT_EQ(Name(fm->Label3).rfind("Coloriez en ", 0), 0U);
    ClickOn(fm->Edit5);
    EXPECT_EQ(Name(fm->Label2), "Bleu");
}

}  // namespace
