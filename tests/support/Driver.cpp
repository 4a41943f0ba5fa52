#include "support/Driver.h"

#include "vcl/QtBridge.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <set>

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

void PressKey(char key)
{
    QWidget* target = QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : fm->Handle();
    QWindow* window = target->window()->windowHandle();
    switch (key) {
    case '\t':
        QTest::keyClick(window, Qt::Key_Tab);
        break;
    case ' ':
        QTest::keyClick(window, Qt::Key_Space);
        break;
    case '\r':
        QTest::keyClick(window, Qt::Key_Return);
        break;
    case '\x1b':
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    default:
        QTest::keyClick(window, key);
    }
}

void FocusOn(const TControl* control) { control->Handle()->setFocus(Qt::TabFocusReason); }

const TControl* FocusedControl()
{
    const QWidget* focused = fm->Handle()->focusWidget();
    for (const auto& control : fm->Controls())
        if (control->Handle() == focused)
            return control.get();
    return nullptr;
}

std::vector<std::string> AccessibleActions(const TControl* control)
{
    std::vector<std::string> names;
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control->Handle()))
        if (QAccessibleActionInterface* actions = accessible->actionInterface())
            for (const QString& name : actions->actionNames())
                names.push_back(name.toStdString());
    return names;
}

void StartAccessibleAction(const TControl* control, const std::string& action)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control->Handle());
    if (accessible != nullptr && accessible->actionInterface() != nullptr)
        accessible->actionInterface()->doAction(QString::fromStdString(action));
}

void SettleAccessibleActions()
{
    constexpr int animatedClickMs = 100;
    QTest::qWait(animatedClickMs + 20);
    for (const auto& control : fm->Controls())
        if (auto* button = qobject_cast<QAbstractButton*>(control->Handle()))
            while (button->isDown())
                QTest::qWait(5);
}

void DoAccessibleAction(const TControl* control, const std::string& action)
{
    StartAccessibleAction(control, action);
    if (qobject_cast<QAbstractButton*>(control->Handle()) != nullptr && action == "Press")
        SettleAccessibleActions();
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
    std::set<const QMessageBox*> answering;
};

MessageBoxAnswerer::MessageBoxAnswerer(std::function<void()> whileOpen, int pollMs) : impl_(std::make_unique<Impl>())
{
    impl_->whileOpen = std::move(whileOpen);
    impl_->timer.setInterval(pollMs);
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [impl = impl_.get()] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // whileOpen may wait for events itself, during which this timer
        // fires again: a box being answered is not seen twice (but one that
        // wrongly opens on top of it is).
        if (box == nullptr || !box->isVisible() || impl->answering.contains(box))
            return;
        impl->answering.insert(box);
        SeenMessage message{vcl::FromQString(box->text()), vcl::FromQString(box->windowTitle()), {}, box->isModal()};
        for (QAbstractButton* button : box->buttons())
            message.buttons.push_back(vcl::FromQString(button->text()));
        impl->seen.push_back(message);
        if (impl->whileOpen)
            impl->whileOpen();
        if (box->isVisible() && !box->buttons().isEmpty())  // whileOpen may have closed it by a key
            ClickOn(box->buttons().front());
        impl->answering.erase(box);
    });
    impl_->timer.start();
}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;

const std::vector<SeenMessage>& MessageBoxAnswerer::Seen() const { return impl_->seen; }
