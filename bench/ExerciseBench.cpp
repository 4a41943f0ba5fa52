// What each user action costs: drawing an exercise without widgets, and the
// handlers on the real window (offscreen), clicked as in the tests.
#include "exercise/NewExercise.h"
#include "support/Driver.h"
#include "vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Ten distinct numbers and a rule with its sentence: the work of
// "Nouvelle liste" without the controls.
void DrawWholeExercise(benchmark::State& state)
{
    RandSeed = 1;
    for (auto _ : state) {
        std::array<std::int32_t, 10> numbers{};
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            do
                numbers[i] = DrawNumber();
            while (std::find(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(i), numbers[i]) !=
                   numbers.begin() + static_cast<std::ptrdiff_t>(i));
        }
        DrawRule();
        String sentence = InstructionSentence();
        benchmark::DoNotOptimize(numbers);
        benchmark::DoNotOptimize(sentence);
    }
}
BENCHMARK(DrawWholeExercise);

// A window per benchmark, as the program creates it.
class Window {
public:
    Window()
    {
        ResetExerciseState();
        Application->CreateForm(fm);
        QApplication::processEvents();
        RandSeed = 1;
    }
    ~Window()
    {
        Application->Release(fm);
        ResetExerciseState();
    }
};

// The "Nouvelle liste" handler with all its widget updates.
void NouvelleListeHandler(benchmark::State& state)
{
    Window window;
    for (auto _ : state)
        fm->debutClick(fm->debut);
}
BENCHMARK(NouvelleListeHandler);

// The same through a real click, with the window repainted afterwards.
void NouvelleListeClickAndRepaint(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        ClickOn(fm->debut);
        QApplication::processEvents();
    }
}
BENCHMARK(NouvelleListeClickAndRepaint);

// Choosing a color and painting a cell: two clicks.
void SwatchThenCellClick(benchmark::State& state)
{
    Window window;
    ClickOn(fm->debut);
    TEdit* const swatches[] = {fm->Edit1, fm->Edit2, fm->Edit3};
    std::size_t i = 0;
    for (auto _ : state) {
        ClickOn(swatches[i % 3]);
        ClickOn(numberCells[i % 10 + 1]);
        ++i;
    }
}
BENCHMARK(SwatchThenCellClick);

// A paint click: a click on a cell with a color chosen, moving along the
// cells as a pupil does.
void PaintClick(benchmark::State& state)
{
    Window window;
    ClickOn(fm->debut);
    ClickOn(fm->Edit2);
    std::size_t i = 0;
    for (auto _ : state)
        ClickOn(numberCells[i++ % 10 + 1]);
}
BENCHMARK(PaintClick);

// The two handlers alone, called directly: what the program's own code
// costs, without event delivery and repainting.
void SwatchThenCellHandlers(benchmark::State& state)
{
    Window window;
    ClickOn(fm->debut);
    TEdit* const swatches[] = {fm->Edit1, fm->Edit2, fm->Edit3};
    std::size_t i = 0;
    for (auto _ : state) {
        fm->Edit1Change(swatches[i % 3]);
        fm->Edit7Change(numberCells[i % 10 + 1]);
        ++i;
    }
}
BENCHMARK(SwatchThenCellHandlers);

// "Contrôler" on a wrong answer: check, message box answered at once,
// correction of all ten cells.
void ControlerWithCorrection(benchmark::State& state)
{
    Window window;
    MessageBoxAnswerer answerer({}, 0);
    for (auto _ : state) {
        state.PauseTiming();
        fm->debutClick(fm->debut);
        ClickOn(fm->Edit4);
        for (const TEdit* cell : numberCells)
            ClickOn(cell);  // all pink: always wrong
        state.ResumeTiming();
        ClickOn(fm->valid);
    }
}
BENCHMARK(ControlerWithCorrection);

}  // namespace

int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
