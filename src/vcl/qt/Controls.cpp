// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Controls.h"

#include "vcl/qt/Convert.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include <functional>

namespace vcl {

namespace {

// A line edit that reports a full left click: pressed and released over
// itself, whether or not it is read-only.
class ClickableLineEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        pressed_ = event->button() == Qt::LeftButton;
        QLineEdit::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click =
            pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        QLineEdit::mouseReleaseEvent(event);
        if (click && clicked)
            clicked();
    }

private:
    bool pressed_ = false;
};

QWidget* MakeWidget(TControl& control, ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit: {
        auto* edit = new ClickableLineEdit;
        edit->clicked = [&control] { control.Click(); };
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
        auto* button = new QPushButton;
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
        : kind_(kind), widget_(MakeWidget(control, kind))
    {
        widget_->setParent(client);
    }
    ~QtControlPeer() override { delete widget_; }

    void SetName(const String& name) override { widget_->setObjectName(ToQString(name)); }
    void Place(int left, int top, int width, int height) override { widget_->setGeometry(left, top, width, height); }
    void SetText(const String& text) override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(widget_))
            edit->setText(ToQString(text));
        else if (auto* label = qobject_cast<QLabel*>(widget_))
            label->setText(ToQString(text));
        else
            static_cast<QPushButton*>(widget_)->setText(ToQString(text));
    }
    void SetFont(const TFont& font) override { widget_->setFont(ToQFont(font)); }
    void SetColors(TColor background, TColor text) override
    {
        QPalette palette = widget_->palette();
        palette.setColor(widget_->backgroundRole(), ToQColor(background));
        palette.setColor(widget_->foregroundRole(), ToQColor(text));
        widget_->setPalette(palette);
    }
    // Qt would otherwise still perform an accessibility action (a button's
    // "Press") on a hidden widget.
    void SetVisible(bool visible) override
    {
        widget_->setVisible(visible);
        widget_->setEnabled(visible);
    }
    void SetReadOnly(bool readOnly) override
    {
        if (kind_ == ControlKind::Edit)
            static_cast<QLineEdit*>(widget_)->setReadOnly(readOnly);
    }
    void SetCursor(TCursor cursor) override
    {
        if (cursor == TCursor::crArrow)
            widget_->setCursor(Qt::ArrowCursor);
        else
            widget_->unsetCursor();
    }
    void SetToolTip(const String& hint) override { widget_->setToolTip(ToQString(hint)); }
    void SetAccessibleName(const String& name) override { widget_->setAccessibleName(ToQString(name)); }
    void SetAccessibleDescription(const String& description) override
    {
        widget_->setAccessibleDescription(ToQString(description));
    }
    void Focus() override { widget_->setFocus(Qt::OtherFocusReason); }

    QWidget* Widget() const { return widget_; }

private:
    ControlKind kind_;
    QWidget* widget_;
};

}  // namespace

std::unique_ptr<ControlPeer> NewControlPeer(TControl& control, ControlKind kind, QWidget* client)
{
    return std::make_unique<QtControlPeer>(control, kind, client);
}

QWidget* WidgetOf(const TControl& control) { return static_cast<QtControlPeer&>(control.Peer()).Widget(); }

}  // namespace vcl
