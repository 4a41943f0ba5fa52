// SPDX-License-Identifier: GPL-3.0-or-later
// A blind pupil's exercises, played with the keys alone while Orca reads
// the window aloud and writes it to a braille display, and judged by what
// Orca says: the instruction as each list comes, the numbers as the pupil
// goes over the cells, each choice and each paint, the verdict, and what a
// correction changed; the focus never on a stop without a control. The
// braille line is read too: each announcement flashed on it, and, by
// panning from where it stands once what Orca flashes on it has gone, on
// the Linux program the instruction with a cell, the palette's name and
// each painted cell's colour, on the page the instruction after Nouvelle
// liste. The same two stories on the Linux program and on the page (the
// backends of Program.h); where Orca reads a page otherwise than a
// desktop window, ReadAsPage() says so.
#include "e2e/Orca.h"
#include "e2e/Braille.h"
#include "e2e/Desktop.h"
#include "e2e/Facts.h"
#include "e2e/Program.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace e2e {
namespace {

bool SaidAnyStartingWith(const std::vector<std::string>& said, const std::string& start)
{
    return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.starts_with(start); });
}

bool SaidWithin(const std::vector<std::string>& said, const std::string& words)
{
    return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.find(words) != s.npos; });
}

// The number of a cell as Orca reads it going to it, unpainted: "6557,
// blanc", maybe with its role after it ("6557, blanc push button").
std::optional<int> UnpaintedCell(const std::string& utterance)
{
    const std::string tail = ", " + facts::unpainted;
    const auto comma = utterance.find(tail);
    if (comma == 0 || comma == std::string::npos ||
        !std::all_of(utterance.begin(), utterance.begin() + static_cast<long>(comma),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string rest = utterance.substr(comma + tail.size());
    if (!(rest.empty() || rest == "." || rest.starts_with(" " + SpokenRole("push button"))))
        return std::nullopt;
    return std::stoi(utterance.substr(0, comma));
}

// The focused control's new name, said alone or, as a screen reader says
// the focused control again, with its role.
bool HeardAsControl(const std::vector<std::string>& said, const std::string& name)
{
    return Heard(said, name) || Heard(said, name + " " + SpokenRole("push button"));
}

// A swatch the focus comes to, said by its word alone, or whole, with its
// state and role ("vert selected radio button").
bool HeardSwatch(const std::vector<std::string>& said, const std::string& word)
{
    const std::string role = " " + SpokenRole("radio button");
    return Heard(said, word) || std::any_of(said.begin(), said.end(), [&](std::string s) {
               if (s.ends_with('.'))
                   s.pop_back();
               return s.starts_with(word + " ") && s.ends_with(role);
           });
}

// Longer than Orca flashes a message over the braille line.
constexpr auto brailleFlash = std::chrono::seconds(8);

const std::string nouvelleListe = facts::captions::newList + " " + SpokenRole("push button");
const std::string quitter = facts::captions::quit + " " + SpokenRole("push button");
using facts::correctionHeading;

class OrcaTest : public ProgramTest {
protected:
    // Orca is on before the program starts, as on a blind pupil's desktop;
    // beside it runs a process of the user's named orca, as a blind
    // developer's own screen reader would, or another run's.
    void SetUp() override
    {
        StartUsersOrca();
        braille_ = std::make_unique<Braille>();
        ASSERT_TRUE(braille_->Started());
        orca_ = std::make_unique<Orca>(braille_->Environment());
        ASSERT_TRUE(orca_->Started());
        ProgramTest::SetUp();
        ASSERT_TRUE(TheKeysGoToTheWindow());
        if (!Program().ReadAsPage()) {
            const auto said = orca_->Said(nouvelleListe);
            ASSERT_TRUE(Heard(said, nouvelleListe)) << "the focus at start. " << Quoted(said);
            return;
        }
        // Orca reads a page whole as it loads, its caret taking the focus
        // from control to control; the pupil stops it with a key, asks where
        // he is and goes back to the page's first control. How far the
        // reading got depends on the machine's speed: it may have passed the
        // last control, and the caret may rest in text between controls,
        // from where a first Shift+Tab only brings the focus back to one.
        // Going back a control at a time, the pupil is on Nouvelle liste
        // within twice the page's stops, wherever the reading ended.
        orca_->Said("Finished loading " + facts::title);
        Keys({"Control_L"});
        auto said = Keys({"KP_Enter"});
        std::string back;
        for (int step = 0; step < 2 * (KeyboardPupil::quitter + 1) && !SaidWithin(said, facts::captions::newList);
             ++step) {
            said = Keys({"shift+Tab"});
            back += " [" + Quoted(said) + "]";
        }
        ASSERT_TRUE(SaidWithin(said, facts::captions::newList))
            << "the focus on the page's first control; each Shift+Tab:" << back;
    }
    void TearDown() override
    {
        for (const auto& log : HasFailure() && orca_ ? orca_->Logs() : std::vector<std::filesystem::path>{}) {
            const auto kept = FailureFile(log.filename().string());
            std::error_code failed;
            if (std::filesystem::copy_file(log, kept, std::filesystem::copy_options::overwrite_existing, failed))
                std::cout << "Orca's " << log.filename().string() << ": " << kept.string() << "\n";
        }
        if (HasFailure() && braille_)
            std::cout << "The braille line showed, lately:" << braille_->History() << "\n";
        ProgramTest::TearDown();
        orca_.reset();
        braille_.reset();
        if (usersOrca_) {
            EXPECT_TRUE(usersOrca_->Running()) << "the user's own Orca was ended";
            usersOrca_.reset();
        }
    }

    // A process named orca (its program file's name, which is what Orca
    // looks for), that only waits.
    void StartUsersOrca()
    {
        usersOrcaFolder_ = std::make_unique<TemporaryFolder>("users-orca");
        ASSERT_TRUE(usersOrcaFolder_->Made());
        const std::filesystem::path named = usersOrcaFolder_->Path() / "orca";
        std::filesystem::create_symlink("/bin/sleep", named);
        usersOrca_ = std::make_unique<Process>(named.string(), std::vector<std::string>{}, false,
                                               std::vector<std::string>{"600"});
        ASSERT_TRUE(WaitFor([] { return Shell("pgrep -u \"$(id -u)\" -x orca").first == 0; }, 5s))
            << "no process named orca runs";
    }

    // That a message was flashed on the braille line since the mark: what
    // a screen reader announces appears there too.
    void FlashedOnTheLine(const std::string& message, std::size_t since, const std::string& what)
    {
        EXPECT_TRUE(braille_->Flashed(message, since))
            << what << ": \"" << message
            << "\" flashed on the braille line; the line showed, lately:" << braille_->History();
    }
    // On the Linux program: once the braille line shows the text and
    // stays (what Orca flashes over it gone), the words are on it, read
    // whole by panning.
    void ReadOnTheLine(const std::string& text, const std::string& words, const std::string& what)
    {
        if (Program().ReadAsPage())
            return;
        const std::string line = braille_->SteadyLine(text, brailleFlash);
        const std::string whole = line.find(text) != std::string::npos ? braille_->WholeLine() : std::string();
        EXPECT_NE(whole.find(words), std::string::npos)
            << what << ": \"" << words << "\" on the braille line, with \"" << text << "\"; read whole: \"" << whole
            << "\"; the line showed, lately:" << braille_->History();
    }

    // On a page, whose lines the braille line shows one at a time: once
    // the line shows the text and stays, the words are read by panning on
    // from it.
    void ReadOnFrom(const std::string& text, const std::string& words, const std::string& what)
    {
        constexpr int farthest = 8;  // windows, more than the longest text takes
        const std::string line = braille_->SteadyLine(text, brailleFlash);
        const std::string read =
            line.find(text) != std::string::npos ? braille_->ReadOn(words, farthest) : std::string();
        EXPECT_NE(read.find(words), std::string::npos)
            << what << ": \"" << words << "\" read on from \"" << text << "\" on the braille line; read: \"" << read
            << "\"; the line showed, lately:" << braille_->History();
    }

    // What Orca said, and lately, with the keys pressed, for a failure.
    std::string Quoted(const std::vector<std::string>& said) const
    {
        std::ostringstream out;
        out << "Orca said:";
        for (const std::string& utterance : said)
            out << " \"" << utterance << "\"";
        out << "; lately, with the keys:";
        const auto& history = orca_->History();
        constexpr std::size_t lately = 40;
        for (auto s = history.size() > lately ? history.end() - lately : history.begin(); s != history.end(); ++s)
            out << " \"" << *s << "\"";
        return out.str();
    }

    // Presses keys and gives what Orca says then, once it has said until,
    // or once what it said meets the test.
    std::vector<std::string> Keys(const std::vector<std::string>& keys, const std::string& until = {})
    {
        return Keys(keys, [&](const std::vector<std::string>& said) { return until.empty() || Heard(said, until); });
    }
    std::vector<std::string> Keys(const std::vector<std::string>& keys,
                                  const std::function<bool(const std::vector<std::string>&)>& until)
    {
        orca_->Pressed(keys);
        Screen().Keys(keys);
        return orca_->Said(until);
    }
    // Moves the focus to a stop of the window's (Nouvelle liste 0, the
    // swatches from 1, the cells from 7, Contrôler 17, Quitter 18, while
    // an exercise is open) by Tab or Shift+Tab, a key at a time with Orca
    // heard out after each, as a pupil listens; never round the ends, past
    // which a page leads to the browser's own controls. What Orca said at
    // the last key.
    std::vector<std::string> MoveTo(int stop)
    {
        std::vector<std::string> said;
        for (; at_ != stop; at_ += stop > at_ ? 1 : -1)
            said = Keys({stop > at_ ? "Tab" : "shift+Tab"});
        return said;
    }
    // Presses Nouvelle liste, which has the focus, and checks that its
    // instruction is said whole, as the window shows it.
    std::pair<std::vector<int>, Rule> HeardNewList()
    {
        orca_->Pressed({"space"});
        const std::size_t shown = braille_->Shown();
        Screen().Keys({"space"});
        const auto exercise = ShownExercise();
        const std::string instruction = Instruction();
        const auto said = orca_->Said(instruction);
        FlashedOnTheLine(instruction, shown, "the new list's instruction");
        if (Program().ReadAsPage())
            ReadOnFrom(facts::captions::newList, instruction, "the instruction, after Nouvelle liste");
        HeardInTheStatusBar(instruction);
        EXPECT_EQ(
            std::count_if(said.begin(), said.end(), [&](const std::string& s) { return Heard({s}, instruction); }), 1)
            << "the new list's instruction, \"" << instruction << "\", once. " << Quoted(said);
        return exercise;
    }
    // The numbers as the pupil learns them, going over the cells once:
    // what the window shows.
    void HeardNumbers(const std::vector<int>& shown)
    {
        std::vector<int> numbers;
        const std::string instruction = Instruction();
        for (int cell = 0; cell < static_cast<int>(facts::cells.size()); ++cell) {
            const auto said = MoveTo(KeyboardPupil::firstCell + cell);
            std::optional<int> number;
            for (const std::string& utterance : said)
                number = number ? number : UnpaintedCell(utterance);
            EXPECT_TRUE(number.has_value()) << "cell " << cell + 1 << ", empty of paint. " << Quoted(said);
            if (cell == 0 && number)
                ReadOnTheLine(std::to_string(*number) + ", " + facts::unpainted, instruction,
                              "the instruction with a cell");
            EXPECT_TRUE(SaidWithin(said, instruction)) << "cell " << cell + 1 << ", its instruction. " << Quoted(said);
            numbers.push_back(number.value_or(0));
        }
        EXPECT_EQ(numbers, shown) << "what Orca says of the cells is what they show";
    }
    // Chooses a swatch and paints these cells with it, by the keys, and
    // checks that the choice and each paint are said.
    void HeardPaint(int swatch, const std::vector<std::pair<int, int>>& cellsAndNumbers)
    {
        const std::string& choice = choiceTexts[static_cast<std::size_t>(swatch)];
        MoveTo(KeyboardPupil::firstSwatch + swatch);
        const std::size_t shown = braille_->Shown();
        auto said = Keys({"space"}, choice);
        EXPECT_TRUE(Heard(said, choice)) << "the choice. " << Quoted(said);
        FlashedOnTheLine(choice, shown, "the choice");
        for (const auto& [cell, number] : cellsAndNumbers) {
            const std::string painted = std::to_string(number) + ", " + swatchWords[static_cast<std::size_t>(swatch)];
            MoveTo(KeyboardPupil::firstCell + cell);
            const auto heardPainted = [&](const std::vector<std::string>& s) { return HeardAsControl(s, painted); };
            said = Keys({"space"}, heardPainted);
            EXPECT_TRUE(heardPainted(said)) << "the paint. " << Quoted(said);
            ReadOnTheLine(painted + " " + SpokenRole("push button"), painted, "the painted cell");
        }
    }
    // Presses Contrôler by the keys and checks that the verdict is said as
    // the box opens, before any other key; on the desktop program, once,
    // and on the braille line with the box's button.
    void HeardVerdict(const std::string& verdict)
    {
        MoveTo(KeyboardPupil::controler);
        const auto said = Keys({"space"}, verdict);
        EXPECT_TRUE(SaidWithin(said, verdict)) << Quoted(said);
        if (!Program().ReadAsPage()) {
            EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                    [&](const std::string& s) { return s.find(verdict) != s.npos; }),
                      1)
                << "the verdict, once. " << Quoted(said);
        }
        // (The line opens on the verdict's start, where the button's line
        // starts.)
        ReadOnTheLine(verdict.substr(0, verdict.find(' ')),
                      verdict + " " + facts::captions::ok + " " + SpokenRole("push button"), "the verdict, with OK");
        at_ = 0;  // the box gives the focus back to Nouvelle liste
    }
    // Closes the box with Return: what Orca says then, once it has said
    // until, and that the focus is back on Nouvelle liste. Orca 43 says
    // nothing of the focus given back after a box in a page (it takes the
    // box's vanished button for where it was): there the pupil asks where
    // he is.
    std::vector<std::string> HeardBoxClosed(const std::string& until = {})
    {
        auto said = Keys({"Return"}, until.empty() && !Program().ReadAsPage() ? nouvelleListe : until);
        auto where = said;
        if (Program().ReadAsPage())
            where = Keys({"KP_Enter"}, nouvelleListe);
        EXPECT_TRUE(Program().ReadAsPage() ? SaidWithin(where, facts::captions::newList) : Heard(where, nouvelleListe))
            << "the focus after the box. " << Quoted(where);
        return said;
    }
    // On the Linux program, from Nouvelle liste, once the message's flash
    // has gone, the pupil asks for the window's status bar (Orca, Enter on
    // the keypad, twice), which keeps the last message: it is said, and
    // read whole on the braille line, which stays on it.
    void HeardInTheStatusBar(const std::string& message)
    {
        if (Program().ReadAsPage())
            return;
        braille_->SteadyLine(facts::captions::newList, brailleFlash);
        const auto said = Keys({"Insert+KP_Enter", "Insert+KP_Enter"}, message);
        EXPECT_TRUE(Heard(said, message)) << "the status bar. " << Quoted(said);
        ReadOnTheLine(message.substr(0, message.find(' ')), message, "the status bar");
    }
    // From Nouvelle liste, each way round, the next stop is a control: the
    // window holds the focus round its ends (where a page leads on to the
    // browser's own).
    void EveryStopIsAControl()
    {
        if (Program().ReadAsPage())
            return;
        auto said = Keys({"shift+Tab"}, quitter);
        EXPECT_TRUE(Heard(said, quitter)) << "Shift+Tab from Nouvelle liste. " << Quoted(said);
        said = Keys({"Tab"}, nouvelleListe);
        EXPECT_TRUE(Heard(said, nouvelleListe)) << "Tab from Quitter. " << Quoted(said);
        EXPECT_FALSE(Heard(said, facts::title)) << Quoted(said);
    }

    std::unique_ptr<TemporaryFolder> usersOrcaFolder_;
    std::unique_ptr<Process> usersOrca_;
    std::unique_ptr<Braille> braille_;
    std::unique_ptr<Orca> orca_;
    int at_ = 0;  // the stop with the focus
};

TEST_F(OrcaTest, ARightExerciseIsHeardWholeWithTheKeysAlone)
{
    const auto [numbers, rule] = HeardNewList();
    ASSERT_EQ(numbers.size(), 10U);

    // The palette is one group, whose arrows move the choice round (on a
    // page, in Orca's focus mode only, as for any radio group on the web).
    auto said = Keys({"Tab"}, facts::swatches[0].word);
    at_ = KeyboardPupil::firstSwatch;
    EXPECT_TRUE(Program().ReadAsPage() ? SaidWithin(said, facts::paletteGroup)
                                       : Heard(said, facts::paletteGroup + " " + SpokenRole("panel")))
        << "entering the palette. " << Quoted(said);
    ReadOnTheLine(std::string(facts::swatches[0].word) + " " + SpokenRole("radio button"), facts::paletteGroup,
                  "the palette");
    if (!Program().ReadAsPage()) {
        const std::pair<const char*, int> arrows[] = {{"Right", 1}, {"Left", 0}, {"Left", 5}, {"Right", 0}};
        for (const auto& [key, swatch] : arrows) {
            const std::string& choice = choiceTexts[static_cast<std::size_t>(swatch)];
            said = Keys({key}, choice);
            EXPECT_TRUE(HeardSwatch(said, swatchWords[static_cast<std::size_t>(swatch)]))
                << key << ". " << Quoted(said);
            EXPECT_TRUE(Heard(said, choice)) << key << ". " << Quoted(said);
            EXPECT_TRUE(Program().Checked(swatchWords[static_cast<std::size_t>(swatch)])) << key;
        }
    }
    HeardNumbers(numbers);

    for (int swatch = 0; swatch < 5; ++swatch) {
        std::vector<std::pair<int, int>> cells;
        for (std::size_t cell = 0; cell < numbers.size(); ++cell)
            if (rule.SwatchFor(numbers[cell]) == swatch)
                cells.emplace_back(static_cast<int>(cell), numbers[cell]);
        if (!cells.empty())
            HeardPaint(swatch, cells);
    }
    HeardVerdict(bravo);
    said = HeardBoxClosed();
    EXPECT_FALSE(SaidAnyStartingWith(said, correctionHeading)) << "nothing more after Bravo. " << Quoted(said);
    EveryStopIsAControl();
}

TEST_F(OrcaTest, AWrongAnswerIsHeardWithWhatItsCorrectionChanged)
{
    EveryStopIsAControl();
    const auto [numbers, rule] = HeardNewList();
    ASSERT_EQ(numbers.size(), 10U);
    HeardNumbers(numbers);
    const int right = rule.SwatchFor(numbers[0]), wrong = right == 0 ? 1 : 0;
    HeardPaint(wrong, {{0, numbers[0]}});

    // "Where am I" on a cell says the instruction again. (In a page, Orca
    // 48 reads the cell alone there: the instruction comes with the focus
    // on each cell, as HeardNumbers checks.)
    std::vector<std::string> said;
    if (!Program().ReadAsPage()) {
        said = Keys({"KP_Enter"});
        EXPECT_TRUE(SaidWithin(said, Instruction())) << "where am I. " << Quoted(said);
    }

    std::string corrected;
    for (std::size_t cell = 0; cell < numbers.size(); ++cell) {
        const int shown = cell == 0 ? wrong : facts::unpaintedSwatch, answer = rule.SwatchFor(numbers[cell]);
        if (shown != answer)
            corrected += (corrected.empty() ? correctionHeading : ", ") + std::to_string(numbers[cell]) + " " +
                         swatchWords[static_cast<std::size_t>(answer)];
    }
    HeardVerdict(correction);
    const std::size_t shown = braille_->Shown();
    said = HeardBoxClosed(corrected);
    EXPECT_TRUE(Heard(said, corrected)) << "the correction. " << Quoted(said);
    FlashedOnTheLine(corrected, shown, "the correction");
    HeardInTheStatusBar(corrected);
    EveryStopIsAControl();
}

// What each Orca writes in its debug log, whatever the voice's settings
// after the utterance look like.
TEST(OrcaLogTest, AnUtteranceIsReadWhateverFollowsIt)
{
    const std::pair<std::string, std::optional<std::string>> lines[] = {
        {"10:45:17.49 - SPEECH OUTPUT: 'Rouge.'", "Rouge."},
        {"SPEECH OUTPUT: 'Rouge.'{'established': False}", "Rouge."},
        {"SPEECH OUTPUT: 'Bravo ! '[{'established': False}]", "Bravo !"},
        {"SPEECH OUTPUT: 'Screen reader on.' {'established': False, 'family': {'name': 'espeak-ng', 'lang': 'en'}}",
         "Screen reader on."},
        {"SPEECH OUTPUT: 'Non, tout n'est pas bon.' {'established': False, 'family': {'name': 'x'}}",
         "Non, tout n'est pas bon."},
        {"SPEECH OUTPUT: ''", ""},
        {"BRAILLE LINE: 'Rouge'", std::nullopt},
        {"SPEECH OUTPUT: 'cut short", std::nullopt},
    };
    for (const auto& [line, said] : lines)
        EXPECT_EQ(Utterance(line), said) << line;
}

}  // namespace
}  // namespace e2e
