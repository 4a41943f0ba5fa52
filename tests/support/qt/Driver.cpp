// SPDX-License-Identifier: GPL-3.0-or-later
// The test driver on Qt: clicks and keys through Qt's test library into the
// top-level window, the widgets behind the layer's objects read back, and
// accessibility through Qt's accessibility interfaces.
#include "support/Driver.h"

#include <gtest/gtest.h>

#include "vcl/qt/Convert.h"
#include "vcl/qt/Widgets.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>

#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <set>
#include <utility>

namespace {

// The control is dereferenced here, so no function below that goes through this one can be given
// null.
QWidget* W(const TControl* control) { return vcl::WidgetOf(*control); }

// A Qt color as the layer writes colors, 0x00BBGGRR.
TColor FromQColor(const QColor& color)
{
    // Red lands in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives
    // 0x000080FF.
    return static_cast<TColor>(color.red()) | static_cast<TColor>(color.green()) << 8U |
           static_cast<TColor>(color.blue()) << 16U;
}

// Serves both controls (ClickOn) and a message box's button (CloseBox), where the widget's window
// is the box itself. The event goes to the native window handle, which exists only once the window
// has been created.
void ClickOnWidget(QWidget* widget)
{
    QWidget* window = widget->window();
    // For a widget of 80 by 20 at (10, 30) in its window, the center is (39, 9) in the widget's
    // own terms, so the click lands at (49, 39).
    const QPoint where = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, where);
}

Picture ToPicture(const QImage& image)
{
    // A null image has height 0 and so gives an empty picture instead of failing. Pixels follow
    // row by row: in a picture 32 wide, the pixel at x 5, y 2 is element 69.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            picture.push_back(argb.pixel(x, y));
    return picture;
}

}  // namespace

// Handles events while it waits and gives up with false after Qt's default time limit.
bool WaitUntilShown(const TForm& form) { return QTest::qWaitForWindowExposed(vcl::WindowOf(form)); }

// The click goes to the top-level window at the widget's place, as the
// window system delivers it: Qt then finds the widget under the pointer and
// blocks it while a modal box is open.
void ClickOn(const TControl* control) { ClickOnWidget(W(control)); }

void DoubleClickOn(const TControl* control)
{
    QWidget* widget = W(control);
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       widget->mapTo(widget->window(), widget->rect().center()));
}

std::string SelectedText(const TControl* control)
{
    // The cast gives null for anything but a line edit, so other kinds of widget report no
    // selection.
    const auto* edit = qobject_cast<const QLineEdit*>(W(control));
    return edit != nullptr ? edit->selectedText().toStdString() : std::string();
}

namespace {

// A point of the client area as the top-level window's own coordinates.
QPoint InWindow(const TForm& form, ClientPoint at)
{
    // The client widget itself moves when the window scrolls, so the mapping takes the scrolling
    // in: with the client at y -40, the point (10, 100) lies at y 60 in the client's parent.
    return vcl::ClientOf(form)->mapTo(vcl::WindowOf(form), QPoint(at.x, at.y));
}

}  // namespace

void ClickAt(const TForm& form, ClientPoint at)
{
    QTest::mouseClick(vcl::WindowOf(form)->windowHandle(), Qt::LeftButton, Qt::NoModifier, InWindow(form, at));
}

void PressAndRelease(const TForm& form, ClientPoint press, ClientPoint release)
{
    QWindow* window = vcl::WindowOf(form)->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, InWindow(form, press));
    // Qt sends the moves and the release to the widget that took the press, so that widget sees
    // the pointer travel before the button comes up.
    QTest::mouseMove(window, InWindow(form, release));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, InWindow(form, release));
}

void TurnWheel(const TForm& form, int delta)
{
    // The form's top-level window must be a scroll area, as Shown(const TForm&) also expects; the
    // result is used without a null check.
    auto* window = qobject_cast<QAbstractScrollArea*>(vcl::WindowOf(form));
    const QPointF where(window->viewport()->rect().center());
    // Built by hand and sent straight to the viewport, not through the window handle. The delta
    // goes in unchanged as Qt's vertical angle, in which 120 is one notch and a positive value
    // scrolls up.
    QWheelEvent wheel(where, window->viewport()->mapToGlobal(where), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->viewport(), &wheel);
    QApplication::processEvents();
}

void PressKey(const TForm& form, char key)
{
    // While a modal box is open Qt blocks input to the windows behind it, so a key sent to the
    // form's window would be lost; the box gets it instead.
    QWidget* target =
        QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : vcl::WindowOf(form);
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
    case arrowLeft:
        QTest::keyClick(window, Qt::Key_Left);
        break;
    case arrowRight:
        QTest::keyClick(window, Qt::Key_Right);
        break;
    case arrowUp:
        QTest::keyClick(window, Qt::Key_Up);
        break;
    case arrowDown:
        QTest::keyClick(window, Qt::Key_Down);
        break;
    default:
        // This overload takes a character and lets Qt work out the key code. The arrow constants
        // need their own cases above, being control characters that stand for no such key.
        QTest::keyClick(window, key);
    }
}

namespace {

// Hears what appears for screen readers as a notice, as Orca does: its
// name and the labels inside it.
class NoticeListener final : public QObject {
public:
    // Grows with each notice until TakeAnnouncements empties it.
    std::vector<std::string> heard;

protected:
    // Installed on the application, this sees the events of its objects before they do. It returns
    // false throughout, so listening takes no event away from its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The texts are read at the moment the notice is shown, so what is set on it later is not
        // heard.
        if (event->type() == QEvent::Show)
            if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(watched);
                accessible != nullptr && accessible->role() == QAccessible::Notification) {
                QStringList text{accessible->text(QAccessible::Name)};
                for (int child = 0; child < accessible->childCount(); ++child)
                    if (accessible->child(child)->role() == QAccessible::StaticText)
                        text << accessible->child(child)->text(QAccessible::Name);
                // Without this an unnamed notice would start with a stray space: an empty name
                // with labels "Done" and "5 of 6" is heard as "Done 5 of 6".
                text.removeAll(QString());
                heard.push_back(text.join(QLatin1Char(' ')).toStdString());
            }
        return false;
    }
};

}  // namespace

std::vector<std::string> TakeAnnouncements(const TForm&)
{
    // Made on the first call and kept for the rest of the run, so one listener serves all windows
    // and tests; that is why the form is not looked at, and why notices left untaken by one test
    // would reach the next.
    static NoticeListener* listener = [] {
        auto* made = new NoticeListener;
        qApp->installEventFilter(made);
        return made;
    }();
    // Lets notices still waiting in the event queue appear before the list is taken.
    ProcessEvents();
    return std::exchange(listener->heard, {});
}

// The reason given matters: a line edit entered by Tab selects its whole text, so the first
// character typed afterwards replaces what stood there. A control that already has the focus gets
// no such selection.
void FocusOn(const TControl* control) { W(control)->setFocus(Qt::TabFocusReason); }

// Asks the window for its own focus widget, which it remembers even while it is not the active
// window, as when a message box is in front.
bool HasFocus(const TControl& control) { return vcl::WindowOf(control.Owner())->focusWidget() == W(&control); }

// In an unrestricted edit box just entered, typing "12" leaves "12", Backspace makes it "1",
// Delete finds nothing after the cursor, and the paste gives "177". A box that refuses editing
// keeps its text through all of these.
void TypeInto(const TControl* control, const std::string& text)
{
    QApplication::clipboard()->setText(QStringLiteral("77"));  // something Ctrl+V could paste
    FocusOn(control);
    QWindow* window = W(control)->window()->windowHandle();
    for (const QChar c : vcl::ToQString(text))
        QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
}

// Qt shows a tool tip after the pointer rests a moment; a small move first
// makes it notice the pointer has arrived.
std::string HintAfterResting(const TControl* control)
{
    QToolTip::hideText();
    QTest::qWait(50);
    QWidget* widget = W(control);
    QTest::mouseMove(widget, widget->rect().center() - QPoint(1, 1));
    QTest::mouseMove(widget, widget->rect().center());
    // A control without a hint costs the whole 2500 ms, as only the passing of time shows that
    // none will come.
    constexpr int patienceMs = 2500;  // Qt's delay before a tool tip is 700 ms
    if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, patienceMs))
        return "";
    return QToolTip::text().toStdString();
}

void ProcessEvents() { QApplication::processEvents(); }

// The zero timer fires in whichever event loop runs next, a modal box's own included; with no loop
// running, the step waits.
void Soon(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

// Sends the window a close event, which the form may refuse; the outcome is not reported here.
void CloseFromFrame(const TForm& form) { vcl::WindowOf(form)->close(); }

AccessibleInfo AccessibleOf(const TControl* control)
{
    AccessibleInfo info;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(W(control));
    // A widget without an accessible interface keeps the defaults: role Other and empty texts.
    if (accessible == nullptr)
        return info;
    switch (accessible->role()) {
    case QAccessible::StaticText:
        info.role = Role::StaticText;
        break;
    case QAccessible::Button:
        info.role = Role::Button;
        break;
    case QAccessible::RadioButton:
        info.role = Role::RadioButton;
        break;
    case QAccessible::EditableText:
        info.role = Role::EditableText;
        break;
    default:
        info.role = Role::Other;
    }
    info.name = accessible->text(QAccessible::Name).toStdString();
    info.description = accessible->text(QAccessible::Description).toStdString();
    info.checked = accessible->state().checked;
    return info;
}

std::vector<std::string> AccessibleActions(const TControl* control)
{
    std::vector<std::string> names;
    // A control with no accessible interface, or one that offers no actions, gives an empty list.
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(W(control)))
        if (QAccessibleActionInterface* actions = accessible->actionInterface())
            for (const QString& name : actions->actionNames())
                names.push_back(name.toStdString());
    return names;
}

std::string PressActionName(const TControl* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(W(control));
    if (accessible == nullptr || accessible->actionInterface() == nullptr)
        return "";
    // pressAction() is Qt's untranslated key for the action; the name returned is its translation
    // in the language Qt is using.
    return accessible->actionInterface()->localizedActionName(QAccessibleActionInterface::pressAction()).toStdString();
}

// Qt's "Press" on a button shows it down and clicks 100 ms later: such a
// press is waited for, and a button still down two seconds on fails the
// test; any other action lands from the event loop's next turn.
namespace {
// Carries word from StartAccessibleAction to SettleAccessibleActions that a button may still be
// down; settling clears it.
bool buttonPressStarted = false;
}

void StartAccessibleAction(const TControl* control, const std::string& action)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(W(control));
    if (accessible != nullptr && accessible->actionInterface() != nullptr)
        accessible->actionInterface()->doAction(QString::fromStdString(action));
    // An earlier press stays noted: a press on one button followed by "SetFocus" on another
    // control must still be waited for. It is noted even if the action had no effect, at the cost
    // of only the wait.
    buttonPressStarted =
        buttonPressStarted || (qobject_cast<QAbstractButton*>(W(control)) != nullptr && action == "Press");
}

void SettleAccessibleActions()
{
    if (!std::exchange(buttonPressStarted, false)) {
        QApplication::processEvents();
        return;
    }
    constexpr int animatedClickMs = 100, patienceMs = 2000;
    // Waits 120 ms in all, a little past the animated click, so that the button has normally come
    // up before it is looked at.
    QTest::qWait(animatedClickMs + 20);
    // The pressed button was not remembered, so every widget of the application is looked through,
    // and any button found down is waited for, whoever pressed it.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && button->isDown())
            if (!QTest::qWaitFor([button] { return !button->isDown(); }, patienceMs))
                ADD_FAILURE() << "the button \"" << button->text().toStdString() << "\" is still down after "
                              << patienceMs << " ms";
}

ShownControl Shown(const TControl* control)
{
    QWidget* widget = W(control);
    QWidget* client = vcl::ClientOf(control->Owner());
    ShownControl shown;
    shown.onClientArea = client->isAncestorOf(widget);
    // A control may sit inside another on the client area: one at (5, 10) in a group at (20, 40)
    // is reported at (25, 50). mapTo needs the client to be an ancestor, so a control elsewhere
    // reports its place in its own parent.
    const QPoint place = shown.onClientArea ? widget->mapTo(client, QPoint()) : widget->pos();
    shown.left = place.x();
    shown.top = place.y();
    shown.width = widget->width();
    shown.height = widget->height();
    // False also when the control itself is not hidden but something that contains it is.
    shown.visible = widget->isVisible();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        shown.text = edit->text().toStdString();
        shown.readOnly = edit->isReadOnly();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        shown.text = label->text().toStdString();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        shown.text = button->text().toStdString();
    }
    shown.hint = widget->toolTip().toStdString();
    // Both colors come from the palette for the widget's present state, so a disabled control
    // reports its disabled colors; no pixels are read.
    shown.background = FromQColor(widget->palette().color(widget->backgroundRole()));
    shown.textColor = FromQColor(widget->palette().color(widget->foregroundRole()));
    // A line edit paints its own background without the auto-fill flag, so it is counted
    // separately.
    shown.opaque = widget->autoFillBackground() || qobject_cast<QLineEdit*>(widget) != nullptr;
    // Qt gives -1 here for a font whose size was set in points.
    shown.fontPixels = widget->font().pixelSize();
    // The widget's font holds only the family asked for; QFontInfo tells which one Qt matched to
    // it.
    shown.fontFamily = QFontInfo(widget->font()).family().toStdString();
    // Every widget reports an arrow when nothing else is set, so the attribute is needed to tell a
    // cursor set on this control from the default.
    shown.arrowCursor = widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::ArrowCursor;
    shown.takesFocus = widget->focusPolicy() != Qt::NoFocus;
    return shown;
}

ShownWindow Shown(const TForm& form)
{
    auto* window = qobject_cast<QAbstractScrollArea*>(vcl::WindowOf(form));
    ShownWindow shown;
    shown.title = window->windowTitle().toStdString();
    const QRect frame = window->frameGeometry();
    shown.left = frame.left();
    shown.top = frame.top();
    shown.width = frame.width();
    shown.height = frame.height();
    shown.clientWidth = window->viewport()->width();
    shown.background = FromQColor(vcl::ClientOf(form)->palette().color(QPalette::Window));
    shown.visible = window->isVisible();
    shown.horizontalScrollBar = window->horizontalScrollBar()->isVisible();
    shown.verticalScrollBar = window->verticalScrollBar()->isVisible();
    // Scrolling moves the client widget up, to a negative y: at y -40 the window is scrolled down
    // by 40.
    shown.scrolledDown = -vcl::ClientOf(form)->y();
    // A window with no maximum set reports Qt's own limit, 16777215, in each direction.
    shown.largestWidth = window->maximumWidth();  // Qt keeps a window within no screen
    shown.largestHeight = window->maximumHeight();
    return shown;
}

bool WindowHasFrame() { return true; }

void ResizeWindow(const TForm& form, int width, int height)
{
    vcl::WindowOf(form)->resize(width, height);
    // Lets the scroll bars and layout follow the new size before a test reads them.
    QApplication::processEvents();
}

TColor Drawn(TColor color) { return FromQColor(vcl::ToQColor(color)); }

int TextWidth(const TForm&, const TFont& font, const std::string& text)
{
    return QFontMetrics(vcl::ToQFont(font)).horizontalAdvance(vcl::ToQString(text));
}

int LineHeight(const TForm&, const TFont& font) { return QFontMetrics(vcl::ToQFont(font)).height(); }

// An icon may give a pixmap smaller than asked for, so the picture holds 1024 pixels only if the
// icon can fill 32 by 32; an empty icon gives an empty picture.
Picture WindowIcon(const TForm& form) { return ToPicture(vcl::WindowOf(form)->windowIcon().pixmap(32, 32).toImage()); }

Picture ApplicationIcon() { return ToPicture(QApplication::windowIcon().pixmap(32, 32).toImage()); }

// The ":/" prefix makes Qt look in the resources built into the program. An unknown name gives an
// empty picture, and the image keeps its own size.
Picture ResourcePicture(const std::string& name) { return ToPicture(QImage(":/" + QString::fromStdString(name))); }

std::string ProgramFileBaseName()
{
    // Only the last extension is cut off: "tests.widget.exe" gives "tests.widget".
    return QFileInfo(QApplication::applicationFilePath()).completeBaseName().toStdString();
}

std::string PlatformButtonText(const std::string& english)
{
    // Qt files its standard button texts under this context, and translate returns the English
    // text when it finds no translation. The '&' marks a shortcut letter and is not shown, so
    // "A&B" becomes "AB".
    return QCoreApplication::translate("QPlatformTheme", english.c_str()).remove('&').toStdString();
}

bool PlatformHasTexts(const std::string& language)
{
    // For "de" this looks for qtbase_de.qm in Qt's translations folder. The name must match
    // exactly; "de_AT" does not fall back to "de".
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_" +
                             QString::fromStdString(language) + ".qm");
}

bool ModalBoxOpen() { return QApplication::activeModalWidget() != nullptr; }

namespace {

// Closes a box as a person would.
void CloseBox(QMessageBox* box, BoxClosing closing)
{
    switch (closing) {
    case BoxClosing::OkButton:
        // Clicks the first button in the box's list whatever it says; front() must not be called
        // on an empty list.
        if (!box->buttons().isEmpty())
            ClickOnWidget(box->buttons().front());
        return;
    case BoxClosing::Enter:
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        return;
    case BoxClosing::Escape:
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        return;
    case BoxClosing::CloseButton:
        box->close();
        return;
    }
}

}  // namespace

// Qt never fires a timer from inside its own slot: while whileOpen runs
// (and waits for events), a second timer watches for boxes opened from
// under the one being answered.
struct MessageBoxAnswerer::Impl {
    std::function<void()> whileOpen;
    BoxClosing closing = BoxClosing::OkButton;
    std::vector<SeenMessage> seen;
    QTimer timer;
    QTimer nestedTimer;
    // Only compared by address, so that NewBox passes over the box in hand.
    const QMessageBox* answering = nullptr;

    // The open box not yet seen, recorded.
    QMessageBox* NewBox()
    {
        // The active modal widget is the one opened last, so a box on top of the one being
        // answered is found first. Modal windows that are not message boxes are passed over, and a
        // box not yet visible is left for a later poll.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box == answering)
            return nullptr;
        SeenMessage message{
            vcl::FromQString(box->text()), vcl::FromQString(box->windowTitle()), {}, box->isModal(), {}};
        // This is the object name Qt gives the label holding the box's text; if no such label is
        // found, face stays empty.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            message.face = vcl::FromQString(QFontInfo(label->font()).family());
        for (QAbstractButton* button : box->buttons())
            message.buttons.push_back(vcl::FromQString(button->text()));
        seen.push_back(message);
        return box;
    }
    void Answer()
    {
        QMessageBox* box = NewBox();
        if (box == nullptr)
            return;
        // Must be set before the nested timer starts, or that timer would take this same box for a
        // new one and close it while whileOpen is still running.
        answering = box;
        nestedTimer.start();
        if (whileOpen)
            whileOpen();
        nestedTimer.stop();
        // The box is used again after whileOpen, so it must still exist then, even if it has been
        // closed.
        if (box->isVisible())  // whileOpen may have closed it by a key
            CloseBox(box, closing);
        // From here on a box that is still open counts as new: the next poll would record and
        // answer it again.
        answering = nullptr;
    }
};

MessageBoxAnswerer::MessageBoxAnswerer(std::function<void()> whileOpen, int pollMs, BoxClosing closing)
    : impl_(std::make_unique<Impl>())
{
    impl_->whileOpen = std::move(whileOpen);
    impl_->closing = closing;
    for (QTimer* timer : {&impl_->timer, &impl_->nestedTimer})
        timer->setInterval(pollMs);
    // The timers belong to Impl, so their connections end with it and the raw pointer is never
    // used after it is gone.
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [impl = impl_.get()] { impl->Answer(); });
    // Boxes found here are closed by their button whatever closing says. Answer alone starts this
    // timer, so it ticks only while whileOpen runs.
    QObject::connect(&impl_->nestedTimer, &QTimer::timeout, &impl_->nestedTimer, [impl = impl_.get()] {
        if (QMessageBox* box = impl->NewBox())
            CloseBox(box, BoxClosing::OkButton);
    });
    impl_->timer.start();
}

// Defined here, where Impl is complete, as unique_ptr needs. Destroying it ends the polling, so it
// must not happen inside whileOpen, after which Answer still uses Impl.
MessageBoxAnswerer::~MessageBoxAnswerer() = default;

// The reference stays good while the answerer lives, and the list grows as more boxes open.
const std::vector<SeenMessage>& MessageBoxAnswerer::Seen() const { return impl_->seen; }
