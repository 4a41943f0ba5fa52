// SPDX-License-Identifier: GPL-3.0-or-later
// What each user action costs on the real window (Qt's offscreen platform):
// the program's own drawing of an exercise, its handlers called directly,
// and the same through real clicks with the window repainted.
#include "app/Settings.h"
#include "exercise/ExerciseState.h"
#include "exercise/NewExercise.h"
#include "ui/Tfm.h"
#include "vcl/Forms.h"
#include "vcl/qt/Widgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <utility>

namespace {

// A left click in the middle of a control, delivered to its window.
void ClickOn(const TControl* control)
{
    QWidget* widget = vcl::WidgetOf(*control);
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
}

// Closes every message box as soon as it opens, as a pupil pressing OK.
class BoxCloser {
public:
    BoxCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

// A window per benchmark, as the program creates it.
class Window {
public:
    Window()
    {
        exerciseState = {};
        Application->CreateForm(fm);
        QApplication::processEvents();
        RandSeed = 1;
    }
    ~Window()
    {
        Application->Release(fm);
        exerciseState = {};
    }
};

// The program's own drawing of an exercise into the window: ten distinct
// numbers into the cells (FillNumbers, IsNewNumber), then the rule and its
// sentence (MakeRule), without the whitening that the handler adds.
void DrawWholeExercise(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        FillNumbers();
        MakeRule();
    }
}
BENCHMARK(DrawWholeExercise);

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

// Choosing a color and painting a cell: two clicks. The colors take turns
// so that every click on a cell really changes it.
void SwatchThenCellClick(benchmark::State& state)
{
    Window window;
    ClickOn(fm->debut);
    TEdit* const swatches[] = {fm->Edit1, fm->Edit2, fm->Edit3};
    std::size_t i = 0;
    for (auto _ : state) {
        ClickOn(swatches[i / 10 % 3]);
        ClickOn(numberCells[i % 10 + 1]);
        ++i;
    }
}
BENCHMARK(SwatchThenCellClick);

// A paint click: a click on a cell, moving along the cells as a pupil does.
// Between rounds of the ten cells another swatch is chosen, untimed, so
// that each timed click paints its cell a new color.
void PaintClick(benchmark::State& state)
{
    Window window;
    ClickOn(fm->debut);
    TEdit* const swatches[] = {fm->Edit1, fm->Edit2, fm->Edit3, fm->Edit4, fm->Edit5};
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % 10 == 0) {
            state.PauseTiming();
            ClickOn(swatches[i / 10 % 5]);
            state.ResumeTiming();
        }
        ClickOn(numberCells[i % 10 + 1]);
        ++i;
    }
}
BENCHMARK(PaintClick);

// The two handlers alone, called directly: what the program's own code
// costs, without event delivery and repainting. Each swatch's own handler
// is called, in turn, so that every cell changes color.
void SwatchThenCellHandlers(benchmark::State& state)
{
    Window window;
    ClickOn(fm->debut);
    const std::pair<TEdit*, void (Tfm::*)(TObject*)> swatches[] = {
        {fm->Edit1, &Tfm::Edit1Change}, {fm->Edit2, &Tfm::Edit2Change}, {fm->Edit3, &Tfm::Edit3Change}};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [swatch, handler] = swatches[i / 10 % 3];
        (fm->*handler)(swatch);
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
    BoxCloser closer;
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
    TApplication application(argv[0], ProgramSettings());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
