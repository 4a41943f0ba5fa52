// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Controls.h"

#include "vcl/Forms.h"
#include "vcl/qt/Convert.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/Widgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include <functional>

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

QLineEdit* LineEdit(QWidget* widget) { return static_cast<QLineEdit*>(widget); }
QLabel* Label(QWidget* widget) { return static_cast<QLabel*>(widget); }
QPushButton* PushButton(QWidget* widget) { return static_cast<QPushButton*>(widget); }

}  // namespace

// ---- TControl -------------------------------------------------------------

TControl::TControl(TForm& owner, vcl::ControlPeer* peer) : owner_(owner), peer_(peer), color_(owner.Color())
{
    peer_->widget->setParent(vcl::ClientOf(owner));
}

TControl::~TControl() { delete peer_; }

void TControl::SetName(const String& name)
{
    name_ = name;
    Peer().widget->setObjectName(vcl::ToQString(name));
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Peer().widget->setGeometry(left, top, width, height);
}

// A hidden control is disabled too: Qt would otherwise still perform an
// accessibility action (a button's "Press") on it.
void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    Peer().widget->setVisible(visible);
    Peer().widget->setEnabled(visible);
}

// Qt shows a tool tip whenever a widget has one, so a hint that must not pop
// up is simply not handed to Qt.
void TControl::UpdateToolTip() { Peer().widget->setToolTip(ShowHint() ? vcl::ToQString(hint_) : QString()); }

void TControl::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    if (cursor == TCursor::crArrow)
        Peer().widget->setCursor(Qt::ArrowCursor);
    else
        Peer().widget->unsetCursor();
}

void TControl::SetFont(const TFont& font)
{
    font_ = font;
    parentFont_ = false;
    Peer().widget->setFont(vcl::ToQFont(font));
    UpdatePalette();
    TextChanged();
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    UpdatePalette();
    Describe();
}

void TControl::UpdatePalette()
{
    QPalette palette = Peer().widget->palette();
    palette.setColor(Peer().widget->backgroundRole(), vcl::ToQColor(color_));
    palette.setColor(Peer().widget->foregroundRole(), vcl::ToQColor(TextColor()));
    Peer().widget->setPalette(palette);
}

void TControl::SetAccessibleName(const String& name) { Peer().widget->setAccessibleName(vcl::ToQString(name)); }

void TControl::SetAccessibleDescription(const String& description)
{
    Peer().widget->setAccessibleDescription(vcl::ToQString(description));
}

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(TForm& owner) : TControl(owner, new vcl::ControlPeer(new ClickableLineEdit))
{
    static_cast<ClickableLineEdit*>(Peer().widget)->clicked = [this] { Click(); };
    SetColor(clWindow);
}

String TEdit::Text() const { return vcl::FromQString(LineEdit(Peer().widget)->text()); }
void TEdit::SetText(const String& text)
{
    LineEdit(Peer().widget)->setText(vcl::ToQString(text));
    TextChanged();
}
bool TEdit::ReadOnly() const { return LineEdit(Peer().widget)->isReadOnly(); }
void TEdit::SetReadOnly(bool readOnly) { LineEdit(Peer().widget)->setReadOnly(readOnly); }

// ---- TLabel ---------------------------------------------------------------

TLabel::TLabel(TForm& owner) : TControl(owner, new vcl::ControlPeer(new QLabel))
{
    Peer().widget->setAutoFillBackground(true);
    Label(Peer().widget)->setWordWrap(false);
}

String TLabel::Caption() const { return vcl::FromQString(Label(Peer().widget)->text()); }

void TLabel::SetCaption(const String& caption)
{
    Label(Peer().widget)->setText(vcl::ToQString(caption));
    TextChanged();
}

// Fits the text's advance and the font's line height. An empty label keeps
// its size: there is nothing to fit.
void TLabel::TextChanged()
{
    Describe();
    const QString text = Label(Peer().widget)->text();
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(Peer().widget->font());
    SetBounds(Left(), Top(), metrics.horizontalAdvance(text), metrics.height());
}

// ---- TButton --------------------------------------------------------------

TButton::TButton(TForm& owner) : TControl(owner, new vcl::ControlPeer(new QPushButton))
{
    QObject::connect(PushButton(Peer().widget), &QPushButton::clicked, Peer().widget, [this] { Click(); });
    SetColor(clBtnFace);
}

String TButton::Caption() const { return vcl::FromQString(PushButton(Peer().widget)->text()); }
void TButton::SetCaption(const String& caption)
{
    PushButton(Peer().widget)->setText(vcl::ToQString(caption));
    TextChanged();
}
