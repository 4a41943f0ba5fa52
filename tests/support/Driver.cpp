#include "support/Driver.h"

#include "vcl/QtBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

void ResetExerciseState()
{
    fm = nullptr;
    selectedColor = color1 = color2 = colorBoth = 0;
    divisor1 = divisor2 = 0;
    numberCells = {};
    expected1 = expected2 = expectedBoth = 0;
    cellCorrect = {};
}

void WindowTest::SetUp()
{
    ResetExerciseState();
    Application->CreateForm(fm);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fm->Handle()));
}

void WindowTest::TearDown()
{
    Application->Release(fm);
    ResetExerciseState();
}

// The click goes to the top-level window at the widget's place, as the
// window system delivers it: Qt then finds the widget under the pointer and
// blocks it while a modal box is open.
void ClickOn(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint where = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, where);
}

void ClickOn(const TControl* control) { ClickOn(control->Handle()); }

void TypeInto(const TControl* control, const std::string& text)
{
    control->Handle()->setFocus(Qt::TabFocusReason);  // as the Tab key would, without a click
    QWindow* window = control->Handle()->window()->windowHandle();
    for (const QChar c : vcl::ToQString(text))
        QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
}

std::vector<TColor> CellColors()
{
    std::vector<TColor> colors;
    for (const TEdit* cell : numberCells)
        colors.push_back(cell->Color());
    return colors;
}

std::vector<std::int32_t> CellNumbers()
{
    std::vector<std::int32_t> numbers;
    for (const TEdit* cell : numberCells)
        numbers.push_back(cell->Tag());
    return numbers;
}

struct MessageBoxAnswerer::Impl {
    std::function<void()> whileOpen;
    std::vector<SeenMessage> seen;
    QTimer timer;
};

MessageBoxAnswerer::MessageBoxAnswerer(std::function<void()> whileOpen, int pollMs) : impl_(std::make_unique<Impl>())
{
    impl_->whileOpen = std::move(whileOpen);
    impl_->timer.setInterval(pollMs);
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [impl = impl_.get()] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        SeenMessage message{vcl::FromQString(box->text()), vcl::FromQString(box->windowTitle()), {}, box->isModal()};
        for (QAbstractButton* button : box->buttons())
            message.buttons.push_back(vcl::FromQString(button->text()));
        impl->seen.push_back(message);
        if (impl->whileOpen)
            impl->whileOpen();
        if (!box->buttons().isEmpty())
            ClickOn(box->buttons().front());
    });
    impl_->timer.start();
}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;

const std::vector<SeenMessage>& MessageBoxAnswerer::Seen() const { return impl_->seen; }
