// SPDX-License-Identifier: GPL-3.0-or-later
// Creating the window and ending the program through the application object.
#include "support/ProgramFixture.h"
#include "vcl/Layout.h"

namespace {

// A form that records what it can see at each step of its creation.
class ProbeForm final : public TForm {
public:
    // Static, so that BuildLayout, which is handed only the form, can reach the very pointer the
    // test passes to CreateForm.
    static inline ProbeForm* reference = nullptr;
    bool referenceSetDuringLayout = false;
    // Stays false if Create never runs, runs while label is still null, or gets a sender other
    // than the form itself.
    bool layoutBuiltBeforeCreate = false;
    TLabel* label = nullptr;

    void Create(TObject* sender) { layoutBuiltBeforeCreate = label != nullptr && sender == this; }
};

// Picked by overload on the form's type; each form class here has its own.
void BuildLayout(ProbeForm& form)
{
    // Sampled before LoadLayout runs. Checking the pointer only after CreateForm returned could
    // not tell whether it was set before or after the layout.
    form.referenceSetDuringLayout = ProbeForm::reference == &form;
    static const TFormRow<ProbeForm> window{"probe",           0, 0, 100, 100, clBtnFace, {}, false, {}, false,
                                            &ProbeForm::Create};
    static const TControlRow<ProbeForm> controls[] = {
        {&ProbeForm::label, "label", 1, 1, 10, 10, "x", nullptr, std::nullopt, TMark::None, nullptr, false,
         TCursor::crDefault, false, true, -1, nullptr},
    };
    LoadLayout<ProbeForm>(form, window, controls);
}

TEST(CreateForm, StoresTheReferenceBeforeTheLayoutAndCreatesAfterIt)
{
    Application->CreateForm(ProbeForm::reference);
    EXPECT_TRUE(ProbeForm::reference->referenceSetDuringLayout);
    EXPECT_TRUE(ProbeForm::reference->layoutBuiltBeforeCreate);
    Application->Release(ProbeForm::reference);
}

// Three buttons created in one order and chained in another: the focus
// follows their TabOrder, not the order of creation.
class TabProbeForm final : public TForm {
public:
    TButton* first = nullptr;
    TButton* second = nullptr;
    TButton* third = nullptr;
};

void BuildLayout(TabProbeForm& form)
{
    static const TFormRow<TabProbeForm> window{"tabs", 0, 0, 200, 60, clBtnFace, {}, false, {}, true, nullptr};
    using ButtonMember = TButton* TabProbeForm::*;
    // Only the member, name, left and tabOrder differ between buttons, so the order under test
    // stands out in the rows below.
    auto row = [](ButtonMember member, const char* name, int left, int tabOrder) {
        return TControlRow<TabProbeForm>{member,
                                         name,
                                         left,
                                         5,
                                         50,
                                         25,
                                         name,
                                         nullptr,
                                         std::nullopt,
                                         TMark::None,
                                         nullptr,
                                         false,
                                         TCursor::crDefault,
                                         false,
                                         true,
                                         tabOrder,
                                         nullptr};
    };
    // Sorted by tabOrder, these rows read second (0), third (1), first (2).
    const TControlRow<TabProbeForm> controls[] = {
        row(&TabProbeForm::first, "first", 5, 2),
        row(&TabProbeForm::second, "second", 60, 0),
        row(&TabProbeForm::third, "third", 120, 1),
    };
    LoadLayout<TabProbeForm>(form, window, controls);
}

TEST(ApplyTabOrder, TheFocusFollowsTabOrderNotCreationOrder)
{
    TabProbeForm* form = nullptr;
    // A local pointer is enough here, since this form's BuildLayout never looks at it.
    Application->CreateForm(form);
    EXPECT_EQ(FocusChain(form->second, 3), (std::vector<std::string>{"second", "third", "first"}));
    Application->Release(form);
}

class QuitTest : public WindowTest {};

TEST_F(QuitTest, QuitterEndsTheEventLoopAtOnce)
{
    // A new list, the first swatch, then a painted cell: the exercise is under way when the
    // program is told to end.
    ClickOn(fm->debut);
    ClickOn(fm->Edit1);
    ClickOn(fm->Edit7);  // an exercise in progress is simply dropped
    // Handed over before Run, because Run keeps control until the loop ends and no later line
    // could click. If the click failed to end the loop, the test would hang here instead of
    // reaching the checks below.
    Soon([] { ClickOn(fm->fin); });
    Application->Run();
    EXPECT_FALSE(Shown(*fm).visible);
    EXPECT_FALSE(ModalBoxOpen()) << "no question asked";
}

TEST_F(QuitTest, ClosingTheWindowEndsTheEventLoopAtOnce)
{
    // The same arrangement as for the button, but the request comes from the window's frame, and
    // no exercise has been started.
    Soon([] { CloseFromFrame(*fm); });
    Application->Run();
    EXPECT_FALSE(Shown(*fm).visible);
    EXPECT_FALSE(ModalBoxOpen());
}

}  // namespace
