// What a screen reader is told, read through Qt's accessibility interface.
#include "support/Driver.h"

#include <QAccessible>
#include <QWidget>

#include <string>

namespace {

QAccessibleInterface* Accessible(const TControl* control)
{
    return QAccessible::queryAccessibleInterface(control->Handle());
}

std::string Name(const TControl* control) { return Accessible(control)->text(QAccessible::Name).toStdString(); }

class AccessibilityTest : public WindowTest {};

struct Expected {
    const char* control;
    QAccessible::Role role;
    const char* name;
};

TEST_F(AccessibilityTest, EveryControlHasAFrenchNameAndARole)
{
    const Expected expected[] = {
        {"Label1", QAccessible::StaticText, "Couleur sélectionnée : "},
        {"Label2", QAccessible::StaticText, "Aucune"},
        {"Label4", QAccessible::StaticText, "(Sélectionnez le blanc pour corriger)"},
        {"debut", QAccessible::Button, "Nouvelle liste"},
        {"Edit1", QAccessible::EditableText, "rouge"},
        {"Edit2", QAccessible::EditableText, "vert"},
        {"Edit3", QAccessible::EditableText, "jaune"},
        {"Edit4", QAccessible::EditableText, "rose"},
        {"Edit5", QAccessible::EditableText, "bleu"},
        {"Edit6", QAccessible::EditableText, "blanc"},
        {"Edit7", QAccessible::EditableText, "case vide"},
        {"Edit16", QAccessible::EditableText, "case vide"},
        {"valid", QAccessible::Button, "Contrôler"},
        {"fin", QAccessible::Button, "Quitter"},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.control);
        QWidget* widget = fm->Handle()->findChild<QWidget*>(want.control);
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), want.role);
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), want.name);
    }
    EXPECT_EQ(Accessible(fm->Label3)->text(QAccessible::Description).toStdString(), "Consigne");
    EXPECT_EQ(Accessible(fm->Edit1)->text(QAccessible::Description).toStdString(),
              "Cliquez sur la couleur que vous voulez utiliser");
    EXPECT_EQ(Accessible(fm->Edit7)->text(QAccessible::Description).toStdString(),
              "Cliquez sur chaque nombre que vous voulez colorier");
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
