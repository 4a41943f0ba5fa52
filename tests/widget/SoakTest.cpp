// SPDX-License-Identifier: GPL-3.0-or-later
// Long random sequences of events on every control but "Quitter", from
// fixed seeds, with the whole window checked after every event against a
// model the test keeps of what must be on screen. Most events are mouse
// clicks; some are keys and accessibility actions (on hidden controls too),
// and some are sent while the verdict's box is open.
//
//   TROMPILA_SOAK_EVENTS=N   clicks in all (default 200000), e.g. for a nightly run
//   TROMPILA_SOAK_SEED=S     replay one seed only (as printed by a failure)
#include "TestFacts.h"
#include "support/ProgramFixture.h"
#include "ui/Painting.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const TColor colorOfCode[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00};  // by code
// Code 0 is the white swatch, the palette's last; codes 1 to 5 the others
// left to right.
const char* const labelOfCode[] = {facts::swatches[5].choice, facts::swatches[0].choice, facts::swatches[1].choice,
                                   facts::swatches[2].choice, facts::swatches[3].choice, facts::swatches[4].choice};
const std::set<std::string> labelTexts{facts::noChoice,           facts::swatches[0].choice, facts::swatches[1].choice,
                                       facts::swatches[2].choice, facts::swatches[3].choice, facts::swatches[4].choice,
                                       facts::swatches[5].choice};
using facts::bravo;
using facts::correction;

long EnvironmentNumber(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtol(value, nullptr, 10) : fallback;
}

// What the window must show, kept by the test alone.
struct Model {
    bool exercise = false;  // one has been drawn
    bool open = false;      // "Contrôler" may judge it
    int selected = 0;
    std::string label = facts::noChoice;
    std::vector<TColor> cells = std::vector<TColor>(cellCount, clWindow);

    // The color the rule of the window's exercise asks of cell index.
    static TColor Right(std::size_t index)
    {
        const int n = numberCells[index]->Tag();
        const bool a = n % divisor1 == 0, b = n % divisor2 == 0;
        return colorOfCode[a && b ? colorBoth : a ? color1 : b ? color2 : 0];
    }
};

class SoakTest : public WindowTest {
protected:
    // Empty when the window agrees with the model and keeps every rule.
    std::string Problem(const Model& model) const
    {
        std::ostringstream problem;
        if (CellColors() != model.cells)
            problem << "cell colors differ from the model; ";
        if (fm->Label2->Caption() != model.label || labelTexts.count(model.label) == 0)
            problem << "selection label reads \"" << fm->Label2->Caption() << "\"; ";
        if (selectedColor != model.selected)
            problem << "selectedColor " << int{selectedColor} << "; ";
        if (fm->valid->Visible() != model.open)
            problem << "Contrôler " << (fm->valid->Visible() ? "shown" : "hidden") << "; ";
        if (!model.exercise)
            return problem.str();
        std::set<std::int32_t> numbers;
        for (const TEdit* cell : numberCells) {
            if (std::find(std::begin(colorOfCode), std::end(colorOfCode), cell->Color()) == std::end(colorOfCode))
                problem << "a cell holds color " << cell->Color() << "; ";
            if (cell->Tag() < 11 || cell->Tag() > 9999 || cell->Text() != std::to_string(cell->Tag()))
                problem << "cell number " << cell->Tag() << " shown as \"" << cell->Text() << "\"; ";
            numbers.insert(cell->Tag());
        }
        if (numbers.size() != cellCount)
            problem << "numbers not distinct; ";
        const std::set<int> codes{color1, color2, colorBoth};
        if (codes.size() != 3 || *codes.begin() < 1 || *codes.rbegin() > 5)
            problem << "rule codes " << int{color1} << "," << int{color2} << "," << int{colorBoth} << "; ";
        if (expected1 != colorOfCode[color1 % 6] || expected2 != colorOfCode[color2 % 6] ||
            expectedBoth != colorOfCode[colorBoth % 6])
            problem << "expected colors do not match the rule; ";
        return problem.str();
    }

    // What an event does to the exercise, whichever channel delivered it.
    enum class Effect { None, Swatch, Cell, NewExercise, Check };

    // The click an activation of a control stands for: 0-5 a swatch by its
    // code, 6-15 a cell, 16 Nouvelle liste, 17 Contrôler; -1 for none (a
    // hidden control, a label, no control).
    static int PickOf(const TControl* control)
    {
        if (control == nullptr || !control->Visible())
            return -1;
        for (const SwatchRow& row : palette)
            if (fm->*row.swatch == control)
                return row.code;
        for (std::size_t index = 1; index <= cellCount; ++index)
            if (numberCells[index] == control)
                return static_cast<int>(index) + 5;
        return control == fm->debut ? 16 : control == fm->valid ? 17 : -1;
    }
    static const TControl* ControlOf(int pick)
    {
        switch (EffectOf(pick)) {
        case Effect::Swatch:
            return SwatchOf(static_cast<TColorCode>(pick));
        case Effect::Cell:
            return numberCells[static_cast<std::size_t>(pick - 5)];
        case Effect::NewExercise:
            return fm->debut;
        case Effect::Check:
            return fm->valid;
        case Effect::None:
            break;
        }
        return nullptr;
    }
    static Effect EffectOf(int pick)
    {
        return pick < 0    ? Effect::None
               : pick < 6  ? Effect::Swatch
               : pick < 16 ? Effect::Cell
               : pick < 17 ? Effect::NewExercise
               : pick < 18 ? Effect::Check
                           : Effect::None;
    }

    // One event on a channel other than a mouse click: a key (Tab, Space,
    // Enter, Escape, a letter, a digit) or an accessibility action on any
    // control, hidden ones included. Gives the click it stands for (-1 for
    // none) and does it when called. "Quitter" is left alone unless a modal
    // box holds it back.
    static std::pair<int, std::function<void()>> OtherChannel(std::mt19937_64& choose, bool boxOpen)
    {
        static const char keys[] = {'\t', ' ', '\r', '\x1b', 'a', 'z', 'Q', '0', '7', '9'};
        if (choose() % 4 != 0) {
            char key = keys[choose() % std::size(keys)];
            const TControl* focused = FocusedControl(*fm);
            const bool presses = key == ' ' || key == '\r';
            if (boxOpen && (presses || key == '\x1b'))
                key = '\t';  // keys that would close the box are for the box's answerer
            if (!boxOpen && presses && focused == fm->fin)
                key = '\t';
            const bool pressed = !boxOpen && (key == ' ' || key == '\r');
            return {pressed ? PickOf(focused) : -1, [key] { PressKey(*fm, key); }};
        }
        const auto& controls = fm->Controls();
        const TControl* control = controls[choose() % controls.size()].get();
        if (control == fm->fin && !boxOpen)
            return {-1, [] {}};
        std::vector<std::string> actions = AccessibleActions(control);
        actions.push_back("Press");  // asked for even where it is not offered
        const std::string action = actions[choose() % actions.size()];
        return {action == "Press" && !boxOpen ? PickOf(control) : -1,
                [control, action] { DoAccessibleAction(control, action); }};
    }

    void Soak(std::uint64_t seed, long events)
    {
        RandSeed = seed;  // the program's exercises replay too
        std::mt19937_64 choose(seed);
        Model model;
        std::deque<int> plan;  // clicks of a pupil who solves the exercise, one event each
        for (long event = 0; event < events; ++event) {
            // 0-5 the swatches by code, 6-15 the cells, 16 Nouvelle liste,
            // 17 Contrôler while shown; 18 plans the clicks of a right
            // answer. One event in 40 comes by another channel, standing
            // for one of these or for none (-1).
            int pick = 0;
            std::function<void()> act;
            if (!plan.empty()) {
                pick = plan.front();
                plan.pop_front();
            } else if (choose() % 40 == 0) {
                std::tie(pick, act) = OtherChannel(choose, false);
            } else {
                const int choices = 17 + (model.open ? 2 : 0);
                pick = static_cast<int>(choose() % static_cast<std::uint64_t>(choices));
                if (pick == 18) {
                    for (std::size_t index = 1; index <= cellCount; ++index) {
                        const TColor right = Model::Right(index);
                        if (model.cells[index - 1] == right)
                            continue;
                        plan.push_back(
                            static_cast<int>(std::find(std::begin(colorOfCode), std::end(colorOfCode), right) -
                                             std::begin(colorOfCode)));
                        plan.push_back(static_cast<int>(index) + 5);
                    }
                    plan.push_back(17);
                    pick = plan.front();
                    plan.pop_front();
                }
            }
            const Effect effect = EffectOf(pick);
            if (!act && effect != Effect::None)
                act = [pick] { ClickOn(ControlOf(pick)); };

            std::string verdict;
            if (effect != Effect::Check) {
                act();
            } else {
                std::vector<TColor> right;
                for (std::size_t index = 1; index <= cellCount; ++index)
                    right.push_back(Model::Right(index));
                const bool allRight = right == model.cells;
                // While the verdict is open, now and then a few events on
                // every channel, none of which may change anything.
                std::string underTheBox;
                MessageBoxAnswerer answerer(
                    [&] {
                        if (choose() % 8 != 0)
                            return;
                        for (int tries = 0; tries < 3; ++tries) {
                            const auto& controls = fm->Controls();
                            ClickOn(controls[choose() % controls.size()].get());
                            OtherChannel(choose, true).second();
                        }
                        underTheBox = Problem(model);
                    },
                    0);
                act();
                verdict = answerer.Seen().size() == 1 ? answerer.Seen().front().text : "no single message box";
                if (verdict != (allRight ? bravo : correction))
                    verdict = "verdict \"" + verdict + "\" for a " + (allRight ? "right" : "wrong") + " answer; ";
                else
                    verdict.clear();
                if (!underTheBox.empty())
                    verdict += "while the box was open: " + underTheBox;
                if (!allRight)
                    model.cells = right;
                model.open = false;
            }
            if (effect == Effect::Swatch) {
                model.selected = pick;
                model.label = labelOfCode[pick];
            } else if (effect == Effect::Cell) {
                model.cells[static_cast<std::size_t>(pick - 6)] = colorOfCode[model.selected];
            } else if (effect == Effect::NewExercise) {
                model = Model{true, true, 0, facts::noChoice, std::vector<TColor>(cellCount, clWhite)};
            }
            const std::string problem = verdict + Problem(model);
            ASSERT_TRUE(problem.empty()) << "seed " << seed << ", event " << event << " (choice " << pick
                                         << "): " << problem;
            if (event % 256 == 0)
                ProcessEvents();  // let the window repaint now and then
        }
    }
};

TEST_F(SoakTest, RandomClicksKeepEveryRule)
{
    const long events = EnvironmentNumber("TROMPILA_SOAK_EVENTS", 200000);
    const long onlySeed = EnvironmentNumber("TROMPILA_SOAK_SEED", 0);
    const std::vector<std::uint64_t> seeds = onlySeed != 0
                                                 ? std::vector<std::uint64_t>{static_cast<std::uint64_t>(onlySeed)}
                                                 : std::vector<std::uint64_t>{101, 202, 303, 404};
    for (const std::uint64_t seed : seeds) {
        Soak(seed, events / static_cast<long>(seeds.size()));
        if (HasFatalFailure())
            return;
        // The next seed starts on a fresh window.
        TearDown();
        SetUp();
    }
}

// Heap in use and resident memory, in bytes.
std::pair<long, long> MemoryInUse()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return {static_cast<long>(mallinfo2().uordblks), resident * 4096L};
}

// Whole exercises, each drawn, painted, checked and corrected, leave
// nothing behind: after a warm-up that fills Qt's caches, many more
// exercises grow neither the heap nor the resident set.
TEST_F(SoakTest, MemoryStaysFlatOverManyExercises)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory on purpose";
#endif
    RandSeed = 7;
    auto exercise = [] {
        ClickOn(fm->debut);
        ClickOn(fm->Edit2);
        ClickOn(fm->Edit9);
        ClickOn(fm->Edit14);
        MessageBoxAnswerer answerer({}, 0);
        ClickOn(fm->valid);
        ProcessEvents();
    };
    for (int i = 0; i < 1000; ++i)
        exercise();
    const auto [heapBefore, residentBefore] = MemoryInUse();
    constexpr int exercises = 10000;
    for (int i = 0; i < exercises; ++i)
        exercise();
    const auto [heapAfter, residentAfter] = MemoryInUse();
    RecordProperty("heap_growth_bytes", std::to_string(heapAfter - heapBefore));
    RecordProperty("resident_growth_bytes", std::to_string(residentAfter - residentBefore));
    EXPECT_LT(heapAfter - heapBefore, 64 * 1024) << "under 7 bytes per exercise";
    EXPECT_LT(residentAfter - residentBefore, 1024 * 1024);
}

}  // namespace
