// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Controls.h"

#include "vcl/Marks.h"
#include "vcl/qt/AtSpi.h"
#include "vcl/qt/Convert.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/Widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QTimer>

namespace vcl {

namespace {

// Space and Enter, as the layer hears them from a focused control.
bool IsPressKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

constexpr const char* accessibleNameProperty = "trompilaAccessibleName";
constexpr const char* accessibleLabelProperty = "trompilaAccessibleLabel";

// An arrow key's step among a group's choices: -1 back, 1 on, 0 for any
// other key.
int ArrowStep(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return 1;
    default:
        return 0;
    }
}

// A bare widget that screen readers know by a role of its own: a group of
// choices, the window's status bar, a notice that appears in it.
class RoleWidget final : public QWidget {
public:
    RoleWidget(QWidget* parent, QAccessible::Role role) : QWidget(parent), role_(role) {}
    QAccessible::Role Role() const { return role_; }

private:
    QAccessible::Role role_;
};

// A name that screen readers are told of through AtSpi.h alone: Qt's own
// event for it would reach them as well, saying nothing but counted twice.
void KeepAccessibleName(QWidget* widget, const QString& name) { widget->setProperty(accessibleNameProperty, name); }
QString KeptAccessibleName(const QWidget* widget) { return widget->property(accessibleNameProperty).toString(); }

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// A widget's relations as Qt finds them, and the widget that labels it
// where one is asked for.
Relations LabelledBy(const QAccessibleWidget& accessible, QAccessible::Relation match, QWidget* label)
{
    Relations related = accessible.QAccessibleWidget::relations(match);
    QAccessibleInterface* labelling = label != nullptr ? QAccessible::queryAccessibleInterface(label) : nullptr;
    if ((match & QAccessible::Label) != 0 && labelling != nullptr)
        related.append({labelling, QAccessible::Label});
    return related;
}

// A label among them (a notice's text) holds its name as its text too,
// read-only, as a label does: screen readers read a status bar by the
// text of the labels in it.
class RoleAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit RoleAccessible(RoleWidget* widget) : QAccessibleWidget(widget, widget->Role()) {}
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? KeptAccessibleName(widget()) : QAccessibleWidget::text(kind);
    }
    Relations relations(QAccessible::Relation match) const override
    {
        return LabelledBy(*this, match,
                          qobject_cast<QWidget*>(widget()->property(accessibleLabelProperty).value<QObject*>()));
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && role() == QAccessible::StaticText)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int start, int end) const override { return Name().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Name().size()); }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString Name() const { return KeptAccessibleName(widget()); }
};

// A message box is an alert, named by its caption. Its button is
// labelled by the box's text, and the text labels the button: a screen
// reader reads the text with the button the focus is on, once, and shows
// it on a braille line before the button's name, where the pupil stands.
class MessageBoxAccessible final : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(QMessageBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
};

class BoxButtonAccessible final : public QAccessibleWidget {
public:
    explicit BoxButtonAccessible(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? Button()->text().remove(QLatin1Char('&')) : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.defaultButton = Button()->isDefault();
        return state;
    }
    Relations relations(QAccessible::Relation match) const override
    {
        return LabelledBy(*this, match, MessageBoxText(widget()->window()));
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Button()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }
};

// The members of a group of choices live in one widget named after it,
// which covers just their union and draws nothing, so that screen readers
// name the group as the focus enters it. Members are placed in the client
// area's coordinates.
class ChoiceGroup final {
public:
    static void Place(RoleWidget* group, QWidget* member, const QRect& inClient)
    {
        if (member->parentWidget() != group) {
            const bool shown = !member->isHidden();
            member->setParent(group);
            member->setVisible(shown);
        }
        member->setProperty(placeProperty, inClient);
        QRect all;
        for (QWidget* each : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            all |= each->property(placeProperty).toRect();
        group->setGeometry(all);
        for (QWidget* each : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            each->setGeometry(each->property(placeProperty).toRect().translated(-all.topLeft()));
    }
    // The group of this name on a client area, made the first time.
    static RoleWidget* Named(QWidget* client, const QString& name)
    {
        // (findChildren would take any widget for a RoleWidget, which has
        // no meta-object of its own.)
        for (QWidget* child : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (auto* group = dynamic_cast<RoleWidget*>(child);
                group != nullptr && group->Role() == QAccessible::Grouping && KeptAccessibleName(group) == name)
                return group;
        auto* group = new RoleWidget(client, QAccessible::Grouping);
        KeepAccessibleName(group, name);
        group->show();
        return group;
    }

private:
    static constexpr const char* placeProperty = "trompilaPlace";
};

// Two bands within an outer edge: a light one outside and a dark one
// inside, so that one of the two stands out from the control's paint
// (every paint is light enough for the dark one) and from the window
// around it, light or dark.
void PaintRing(QPainter& painter, QRect band)
{
    constexpr int bandWidth = focusRingWidth / 2;
    painter.setPen(Qt::NoPen);
    for (const QColor& color : {QColor(Qt::white), QColor(Qt::black)}) {
        const QRegion ring = QRegion(band).subtracted(band.adjusted(bandWidth, bandWidth, -bandWidth, -bandWidth));
        painter.setClipRegion(ring);
        painter.fillRect(band, color);
        band.adjust(bandWidth, bandWidth, -bandWidth, -bandWidth);
    }
}

// A focused control's ring over its edge.
void PaintFocusRing(QWidget* widget)
{
    if (!widget->hasFocus())
        return;
    QPainter painter(widget);
    PaintRing(painter, widget->rect());
}

// The ring of a box that holds a text, around it on its parent.
QRect RingAround(const QWidget* widget)
{
    return widget->geometry().adjusted(-focusRingWidth, -focusRingWidth, focusRingWidth, focusRingWidth);
}

// A control's mark, in its text's color, antialiased.
void PaintMark(QWidget* widget, TMark mark)
{
    QPainterPath path;  // filled by the even-odd rule, Qt's default
    for (const MarkPolygon& outline : MarkShape(mark, widget->width(), widget->height())) {
        QPolygonF polygon;
        for (const MarkPoint& point : outline)
            polygon << QPointF(point.x, point.y);
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    if (path.isEmpty())
        return;
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, widget->palette().color(widget->foregroundRole()));
}

// A line edit that reports a full left click (pressed and released over
// itself, whether or not it is read-only), and, given a button's role,
// Space and Enter.
class ClickableLineEdit final : public QLineEdit {
public:
    explicit ClickableLineEdit(TControl& control) : control_(control) {}
    TControl& Control() const { return control_; }

    // What screen readers are told of it, as its peer was told.
    AccessibleRole Role() const { return role_; }
    void SetRole(AccessibleRole role) { role_ = role; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    // Held down by a press key or the mouse, as a button is, and said so
    // as it goes down and comes up: a screen reader then shows the box
    // again with what the press changed.
    bool Down() const { return down_; }
    const QString& Action() const { return action_; }
    void SetAction(const QString& action) { action_ = action; }
    void SetMark(TMark mark)
    {
        mark_ = mark;
        update();
    }
    // A box that holds a text has its ring drawn around it by its parent
    // (which it watches for its paint), clear of its number and its mark.
    bool RingOutside() const { return control_.Pressable() && HoldsText(width(), height()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == parentWidget() && hasFocus() && RingOutside()) {
            QPainter painter(parentWidget());
            PaintRing(painter, RingAround(this));
        }
        return QLineEdit::eventFilter(watched, event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        SetDown(false);
        UpdateRingAround();
    }
    // (a focused box moved or resized, at a new density, leaves its old
    // ring behind: the parent is drawn again whole)
    void moveEvent(QMoveEvent* event) override
    {
        QLineEdit::moveEvent(event);
        RingMoved();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QLineEdit::resizeEvent(event);
        RingMoved();
    }
    // Given a button's role, the box never shows its number selected, which
    // would hide its paint: the mouse presses it without the line edit's
    // own selecting (by a drag, a double or triple click), and neither its
    // Copy menu, nor the focus coming by Tab, nor a key selects anything.
    void mousePressEvent(QMouseEvent* event) override
    {
        pressed_ = event->button() == Qt::LeftButton;
        if (!control_.Pressable()) {
            QLineEdit::mousePressEvent(event);
        } else if (pressed_) {
            if ((focusPolicy() & Qt::ClickFocus) != 0)
                setFocus(Qt::MouseFocusReason);
            SetDown(true);
            event->accept();
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!control_.Pressable())
            QLineEdit::mouseMoveEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!control_.Pressable())
            QLineEdit::mouseDoubleClickEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!control_.Pressable())
            QLineEdit::contextMenuEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (control_.Pressable())
            deselect();
        UpdateRingAround();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click =
            pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (!control_.Pressable())
            QLineEdit::mouseReleaseEvent(event);
        if (click)
            control_.Click();
        SetDown(false);
    }
    // A held key presses once, as a button does; an arrow moves among a
    // group's choices.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsPressKey(event) && control_.Pressable()) {
            if (!event->isAutoRepeat()) {
                SetDown(true);
                control_.KeyPressed();
            }
            event->accept();
            return;
        }
        if (ArrowStep(event) != 0 && control_.ArrowPressed(ArrowStep(event))) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        if (control_.Pressable())
            deselect();
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (IsPressKey(event) && !event->isAutoRepeat())
            SetDown(false);
        QLineEdit::keyReleaseEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        PaintMark(this, mark_);
        if (control_.Pressable() && !RingOutside())
            PaintFocusRing(this);
    }

private:
    // (only a box with a button's role is pressed: a swatch is checked)
    void SetDown(bool down)
    {
        down = down && role_ == AccessibleRole::Button;
        if (down == down_)
            return;
        down_ = down;
        TellPressedChanged(this, down);
    }
    void UpdateRingAround()
    {
        if (RingOutside() && parentWidget() != nullptr)
            parentWidget()->update(RingAround(this));
    }
    void RingMoved()
    {
        if (hasFocus() && RingOutside() && parentWidget() != nullptr)
            parentWidget()->update();
    }

    TControl& control_;
    AccessibleRole role_ = AccessibleRole::Default;
    bool checked_ = false;
    QString action_;
    TMark mark_ = TMark::None;
    bool pressed_ = false;
    bool down_ = false;
};

// What a screen reader is told of an edit box: given a button's role, a
// button or a radio button (checked while chosen) that offers a press,
// named with the program's verb; the press is a click, run from the event
// loop as Qt runs a button's, not inside the screen reader's call.
class EditAccessible final : public QAccessibleWidget {
public:
    explicit EditAccessible(ClickableLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText), edit_(edit)
    {
    }

    QAccessible::Role role() const override
    {
        switch (edit_->Role()) {
        case AccessibleRole::Button:
            return QAccessible::Button;
        case AccessibleRole::RadioButton:
            return QAccessible::RadioButton;
        case AccessibleRole::Default:
        case AccessibleRole::Status:
            break;
        }
        return QAccessible::EditableText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (edit_->Role() == AccessibleRole::RadioButton) {
            state.checkable = true;
            state.checked = edit_->Checked();
        }
        state.pressed = edit_->Down();
        state.readOnly = !Control().Pressable() && edit_->isReadOnly();
        state.editable = !Control().Pressable() && !edit_->isReadOnly();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && !Control().Pressable())
            return edit_->text();
        if (kind == QAccessible::Name && !KeptAccessibleName(edit_).isEmpty())
            return KeptAccessibleName(edit_);
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Control().Pressable() && edit_->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    // The program's verb names the press, and says what it does (Qt's bridge
    // gives screen readers the description where they ask for a name).
    QString localizedActionName(const QString& name) const override
    {
        if (name == pressAction() && !edit_->Action().isEmpty())
            return edit_->Action();
        return QAccessibleWidget::localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override
    {
        if (name == pressAction() && !edit_->Action().isEmpty())
            return edit_->Action();
        return QAccessibleWidget::localizedActionDescription(name);
    }
    void doAction(const QString& name) override
    {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        TControl* control = &Control();
        QTimer::singleShot(0, edit_, [control] { control->Click(); });
    }

private:
    TControl& Control() const { return edit_->Control(); }
    ClickableLineEdit* edit_;
};

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object)
{
    if (auto* edit = dynamic_cast<ClickableLineEdit*>(object))
        return new EditAccessible(edit);
    if (auto* widget = dynamic_cast<RoleWidget*>(object))
        return new RoleAccessible(widget);
    if (auto* box = qobject_cast<QMessageBox*>(object))
        return new MessageBoxAccessible(box);
    if (auto* button = qobject_cast<QPushButton*>(object);
        button != nullptr && qobject_cast<QMessageBox*>(button->window()) != nullptr)
        return new BoxButtonAccessible(button);
    // A form's window is a frame, as a desktop's windows are: screen
    // readers find its title there, and the status bar they read on
    // request.
    if (auto* area = qobject_cast<QScrollArea*>(object); area != nullptr && area->isWindow())
        return new QAccessibleWidget(area, QAccessible::Window);
    return nullptr;
}

// A push button that Enter presses too, as Space does. Pressed by a key
// or the mouse, it says it goes down and comes up, the latter once the
// press has done its work: a screen reader then shows it again with what
// changed around it (a new heading of the window's content).
class PushButton final : public QPushButton {
public:
    explicit PushButton(TControl& control) : control_(control) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (!event->isAutoRepeat())
                control_.KeyPressed();
            event->accept();
        } else {
            QPushButton::keyPressEvent(event);
        }
        if (IsPressKey(event) && !event->isAutoRepeat())
            TellPressedChanged(this, true);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        QPushButton::keyReleaseEvent(event);
        if (IsPressKey(event) && !event->isAutoRepeat())
            TellPressedChanged(this, false);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QPushButton::mousePressEvent(event);
        if (event->button() == Qt::LeftButton)
            TellPressedChanged(this, true);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QPushButton::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            TellPressedChanged(this, false);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        PaintFocusRing(this);
    }

private:
    TControl& control_;
};

QWidget* MakeWidget(TControl& control, ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit: {
        auto* edit = new ClickableLineEdit(control);
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [&control](const QString& text) { control.TextEdited(FromQString(text)); });
        return edit;
    }
    case ControlKind::Label: {
        auto* label = new QLabel;
        label->setAutoFillBackground(true);  // opaque, in the window's color
        label->setWordWrap(false);
        return label;
    }
    case ControlKind::Button: {
        auto* button = new PushButton(control);
        QObject::connect(button, &QPushButton::clicked, button, [&control] { control.Click(); });
        return button;
    }
    }
    return nullptr;
}

// Each change goes straight to the widget.
class QtControlPeer final : public ControlPeer {
public:
    QtControlPeer(TControl& control, ControlKind kind, QWidget* client)
        : kind_(kind), client_(client), widget_(MakeWidget(control, kind))
    {
        InstallAccessibleFactory();
        widget_->setParent(client);
        if (auto* edit = dynamic_cast<ClickableLineEdit*>(widget_))
            client->installEventFilter(edit);
    }
    ~QtControlPeer() override { delete widget_; }

    void SetName(const String& name) override { widget_->setObjectName(ToQString(name)); }
    void Place(int left, int top, int width, int height) override
    {
        if (auto* group = dynamic_cast<RoleWidget*>(widget_->parentWidget());
            group != nullptr && group->Role() == QAccessible::Grouping)
            ChoiceGroup::Place(group, widget_, QRect(left, top, width, height));
        else
            widget_->setGeometry(left, top, width, height);
    }
    void SetText(const String& text) override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(widget_)) {
            if (!text.empty())
                HandFontOver();
            edit->setText(ToQString(text));
        } else if (auto* label = qobject_cast<QLabel*>(widget_))
            label->setText(ToQString(text));
        else
            static_cast<QPushButton*>(widget_)->setText(ToQString(text));
    }
    // An edit box lays its text out again in each new font, empty or not,
    // and that loads the font. An empty one that takes no typing (a number
    // cell before the first list) draws nothing in it: it is handed its
    // font with its first text, and the window shows without loading it.
    void SetFont(const TFont& font) override
    {
        font_ = ToQFont(font);
        auto* edit = qobject_cast<QLineEdit*>(widget_);
        fontWaits_ = edit != nullptr && edit->text().isEmpty() && (edit->isReadOnly() || !readOnlyTold_);
        if (!fontWaits_)
            widget_->setFont(font_);
    }
    void SetColors(TColor background, TColor text) override
    {
        QPalette palette = widget_->palette();
        palette.setColor(widget_->backgroundRole(), ToQColor(background));
        palette.setColor(widget_->foregroundRole(), ToQColor(text));
        widget_->setPalette(palette);
    }
    // Only edit boxes are painted.
    void SetMark(TMark mark) override
    {
        if (auto* edit = dynamic_cast<ClickableLineEdit*>(widget_))
            edit->SetMark(mark);
    }
    // Qt would otherwise still perform an accessibility action (a button's
    // "Press") on a hidden widget.
    void SetVisible(bool visible) override
    {
        widget_->setVisible(visible);
        widget_->setEnabled(visible);
        TellVisibleChanged(widget_);
    }
    void SetReadOnly(bool readOnly) override
    {
        if (kind_ != ControlKind::Edit)
            return;
        static_cast<QLineEdit*>(widget_)->setReadOnly(readOnly);
        readOnlyTold_ = true;
        if (!readOnly)
            HandFontOver();
    }
    void SetCursor(TCursor cursor) override
    {
        if (cursor == TCursor::crArrow)
            widget_->setCursor(Qt::ArrowCursor);
        else
            widget_->unsetCursor();
    }
    void SetToolTip(const String& hint) override { widget_->setToolTip(ToQString(hint)); }
    // Orca says the focused control's new name when it hears it rightly.
    void SetAccessibleName(const String& name) override
    {
        if (kind_ == ControlKind::Edit)
            KeepAccessibleName(widget_, ToQString(name));
        else
            widget_->setAccessibleName(ToQString(name));
        TellNameChanged(widget_);
    }
    void SetAccessibleDescription(const String& description) override
    {
        widget_->setAccessibleDescription(ToQString(description));
        TellDescriptionChanged(widget_);
    }
    void Focus() override { widget_->setFocus(Qt::OtherFocusReason); }
    bool HasFocus() const override { return widget_->window()->focusWidget() == widget_; }
    void SetAccessibleRole(AccessibleRole role) override
    {
        if (auto* edit = dynamic_cast<ClickableLineEdit*>(widget_))
            edit->SetRole(role);
    }
    void SetAccessibleAction(const String& action) override
    {
        if (auto* edit = dynamic_cast<ClickableLineEdit*>(widget_))
            edit->SetAction(ToQString(action));
    }
    void SetAccessibleChecked(bool checked) override
    {
        if (auto* edit = dynamic_cast<ClickableLineEdit*>(widget_))
            edit->SetChecked(checked);
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget_, changed);
        QAccessible::updateAccessibility(&event);
    }

    void SetAccessibleGroup(const String& group) override
    {
        const QRect place = widget_->geometry().translated(widget_->parentWidget()->mapTo(client_, QPoint()));
        ChoiceGroup::Place(ChoiceGroup::Named(client_, ToQString(group)), widget_, place);
    }

    QWidget* Widget() const { return widget_; }

private:
    void HandFontOver()
    {
        if (fontWaits_)
            widget_->setFont(font_);
        fontWaits_ = false;
    }

    ControlKind kind_;
    QWidget* client_;
    QWidget* widget_;
    QFont font_;
    bool fontWaits_ = false;
    bool readOnlyTold_ = false;
};

}  // namespace

void InstallAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleFactory);
        return true;
    }();
    (void)installed;
}

QWidget* NewRoleWidget(QWidget* parent, QAccessible::Role role) { return new RoleWidget(parent, role); }

void SetRoleWidgetName(QWidget* widget, const QString& name) { KeepAccessibleName(widget, name); }

QLabel* MessageBoxText(QWidget* box) { return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

void SetRoleWidgetLabel(QWidget* widget, QWidget* label)
{
    widget->setProperty(accessibleLabelProperty, QVariant::fromValue<QObject*>(label));
}

std::unique_ptr<ControlPeer> NewControlPeer(TControl& control, ControlKind kind, QWidget* client)
{
    return std::make_unique<QtControlPeer>(control, kind, client);
}

QWidget* WidgetOf(const TControl& control) { return static_cast<QtControlPeer&>(control.Peer()).Widget(); }

}  // namespace vcl
