// SPDX-License-Identifier: GPL-3.0-or-later
// A blind pupil's exercises, played with the keys alone while Orca reads
// the window aloud, and judged by what Orca says: the instruction as each
// list comes, each choice and each paint, the verdict, and what a
// correction changed; the focus never on a stop without a control.
#include "e2e/linux/Orca.h"
#include "e2e/Facts.h"
#include "e2e/Program.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace e2e {
namespace {

std::string Quoted(const std::vector<std::string>& said)
{
    std::ostringstream out;
    out << "Orca said:";
    for (const std::string& utterance : said)
        out << " \"" << utterance << "\"";
    return out.str();
}

bool SaidAnyStartingWith(const std::vector<std::string>& said, const std::string& start)
{
    return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.starts_with(start); });
}

bool SaidWithin(const std::vector<std::string>& said, const std::string& words)
{
    return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.find(words) != s.npos; });
}

const std::string nouvelleListe = facts::captions::newList + " push button";
const std::string quitter = facts::captions::quit + " push button";
using facts::correctionHeading;

class OrcaTest : public ProgramTest {
protected:
    // Orca is on before the program starts, as on a blind pupil's desktop.
    void SetUp() override
    {
        orca_ = std::make_unique<Orca>();
        ASSERT_TRUE(orca_->Started());
        ProgramTest::SetUp();
        ASSERT_TRUE(TheKeysGoToTheWindow());
        const auto said = orca_->Said(nouvelleListe);
        ASSERT_TRUE(Heard(said, nouvelleListe)) << "the focus at start. " << Quoted(said);
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        orca_.reset();
    }

    // Presses keys and gives what Orca says then, once it has said until.
    std::vector<std::string> Keys(const std::vector<std::string>& keys, const std::string& until = {})
    {
        Screen().Keys(keys);
        return orca_->Said(until);
    }
    // Presses Nouvelle liste, which has the focus, and checks that its
    // instruction is said whole.
    std::pair<std::vector<int>, Rule> HeardNewList()
    {
        Screen().Keys({"space"});
        const auto exercise = ShownExercise();
        const std::string instruction = Instruction();
        const auto said = orca_->Said(instruction);
        EXPECT_TRUE(Heard(said, instruction)) << "the new list's instruction. " << Quoted(said);
        return exercise;
    }
    // Moves the focus to a stop of the window's (Nouvelle liste 0, the
    // swatches from 1, the cells from 7, Contrôler 17, Quitter 18, while
    // an exercise is open) by Tab or Shift+Tab, the shorter way round, a
    // key at a time with Orca heard out after each, as a pupil listens.
    void MoveTo(int stop)
    {
        constexpr int stops = KeyboardPupil::quitter + 1;
        while (at_ != stop) {
            const bool on = (stop - at_ + stops) % stops <= stops / 2;
            Keys({on ? "Tab" : "shift+Tab"});
            at_ = (at_ + (on ? 1 : stops - 1)) % stops;
        }
    }
    // Chooses a swatch and paints these cells with it, by the keys, and
    // checks that the choice and each paint are said.
    void HeardPaint(int swatch, const std::vector<std::pair<int, int>>& cellsAndNumbers)
    {
        const std::string& choice = choiceTexts[static_cast<std::size_t>(swatch)];
        MoveTo(KeyboardPupil::firstSwatch + swatch);
        auto said = Keys({"space"}, choice);
        EXPECT_TRUE(Heard(said, choice)) << "the choice. " << Quoted(said);
        for (const auto& [cell, number] : cellsAndNumbers) {
            const std::string painted = std::to_string(number) + ", " + swatchWords[static_cast<std::size_t>(swatch)];
            MoveTo(KeyboardPupil::firstCell + cell);
            said = Keys({"space"}, painted);
            EXPECT_TRUE(Heard(said, painted)) << "the paint. " << Quoted(said);
        }
    }
    // Presses Contrôler by the keys and checks that the verdict is said.
    void HeardVerdict(const std::string& verdict)
    {
        MoveTo(KeyboardPupil::controler);
        const auto said = Keys({"space"}, verdict);
        EXPECT_TRUE(Heard(said, verdict)) << Quoted(said);
        at_ = 0;  // the box gives the focus back to Nouvelle liste
    }
    // From Nouvelle liste, each way round, the next stop is a control.
    void EveryStopIsAControl()
    {
        auto said = Keys({"shift+Tab"}, quitter);
        EXPECT_TRUE(Heard(said, quitter)) << "Shift+Tab from Nouvelle liste. " << Quoted(said);
        said = Keys({"Tab"}, nouvelleListe);
        EXPECT_TRUE(Heard(said, nouvelleListe)) << "Tab from Quitter. " << Quoted(said);
        EXPECT_FALSE(Heard(said, "TROMPILA")) << Quoted(said);
    }

    std::unique_ptr<Orca> orca_;
    int at_ = 0;  // the stop with the focus
};

TEST_F(OrcaTest, ARightExerciseIsHeardWholeWithTheKeysAlone)
{
    const auto [numbers, rule] = HeardNewList();
    ASSERT_EQ(numbers.size(), 10U);

    // The palette is one group, whose arrows move the choice round.
    auto said = Keys({"Tab"}, facts::swatches[0].word);
    at_ = KeyboardPupil::firstSwatch;
    EXPECT_TRUE(Heard(said, facts::paletteGroup + " panel")) << "entering the palette. " << Quoted(said);
    const std::pair<const char*, int> arrows[] = {{"Right", 1}, {"Left", 0}, {"Left", 5}, {"Right", 0}};
    for (const auto& [key, swatch] : arrows) {
        const std::string& choice = choiceTexts[static_cast<std::size_t>(swatch)];
        said = Keys({key}, choice);
        EXPECT_TRUE(Heard(said, swatchWords[static_cast<std::size_t>(swatch)])) << key << ". " << Quoted(said);
        EXPECT_TRUE(Heard(said, choice)) << key << ". " << Quoted(said);
        EXPECT_TRUE(Program().Checked(swatchWords[static_cast<std::size_t>(swatch)])) << key;
    }

    for (int swatch = 0; swatch < 5; ++swatch) {
        std::vector<std::pair<int, int>> cells;
        for (std::size_t cell = 0; cell < numbers.size(); ++cell)
            if (rule.SwatchFor(numbers[cell]) == swatch)
                cells.emplace_back(static_cast<int>(cell), numbers[cell]);
        if (!cells.empty())
            HeardPaint(swatch, cells);
    }
    HeardVerdict(bravo);
    said = Keys({"Return"}, nouvelleListe);
    EXPECT_TRUE(Heard(said, nouvelleListe)) << "the focus after the box. " << Quoted(said);
    EXPECT_FALSE(SaidAnyStartingWith(said, correctionHeading)) << "nothing more after Bravo. " << Quoted(said);
    EveryStopIsAControl();
}

TEST_F(OrcaTest, AWrongAnswerIsHeardWithWhatItsCorrectionChanged)
{
    EveryStopIsAControl();
    const auto [numbers, rule] = HeardNewList();
    ASSERT_EQ(numbers.size(), 10U);
    const int right = rule.SwatchFor(numbers[0]), wrong = right == 0 ? 1 : 0;
    HeardPaint(wrong, {{0, numbers[0]}});

    // "Where am I" on a cell says the instruction again.
    const std::string instruction = Instruction();
    auto said = Keys({"KP_Enter"});
    EXPECT_TRUE(SaidWithin(said, instruction)) << "where am I. " << Quoted(said);

    std::string corrected;
    for (std::size_t cell = 0; cell < numbers.size(); ++cell) {
        const int shown = cell == 0 ? wrong : 5, answer = rule.SwatchFor(numbers[cell]);
        if (shown != answer)
            corrected += (corrected.empty() ? correctionHeading : ", ") + std::to_string(numbers[cell]) + " " +
                         swatchWords[static_cast<std::size_t>(answer)];
    }
    HeardVerdict(correction);
    said = Keys({"Return"}, corrected);
    EXPECT_TRUE(Heard(said, nouvelleListe)) << "the focus after the box. " << Quoted(said);
    EXPECT_TRUE(Heard(said, corrected)) << "the correction. " << Quoted(said);
    EveryStopIsAControl();
}

}  // namespace
}  // namespace e2e
