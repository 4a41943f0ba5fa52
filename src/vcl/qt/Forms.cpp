// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/qt/Convert.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/Widgets.h"

#include <QCloseEvent>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace vcl {

FormWindow::FormWindow(TForm& form) : form_(form)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    setWidget(client);
}

void FormWindow::FitOuterFrame()
{
    if (frameFitted_ || windowHandle() == nullptr)
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    frameFitted_ = true;
    resize(form_.Width() - frame.left() - frame.right(), form_.Height() - frame.top() - frame.bottom());
    move(form_.Left(), form_.Top());
}

bool FormWindow::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize)
        FitOuterFrame();
    return handled;
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    QScrollArea::closeEvent(event);
    if (event->isAccepted())
        form_.Closed();
}

QWidget* WidgetOf(const TControl& control) { return control.Peer().widget; }
QWidget* WindowOf(const TForm& form) { return &form.Window(); }
QWidget* ClientOf(const TForm& form) { return form.Window().Client(); }

}  // namespace vcl

// ---- TForm ----------------------------------------------------------------

TForm::TForm() : window_(new vcl::FormWindow(*this)) {}

TForm::~TForm()
{
    controls_.clear();  // each control deletes its widget before the window goes
    delete window_;
}

String TForm::Caption() const { return vcl::FromQString(window_->windowTitle()); }
void TForm::SetCaption(const String& caption) { window_->setWindowTitle(vcl::ToQString(caption)); }

void TForm::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    window_->move(left, top);
    window_->resize(width, height);
}

void TForm::SetColor(TColor color)
{
    color_ = color;
    QPalette palette = window_->Client()->palette();
    palette.setColor(QPalette::Window, vcl::ToQColor(color));
    window_->Client()->setPalette(palette);
}

void TForm::SetFont(const TFont& font)
{
    font_ = font;
    window_->Client()->setFont(vcl::ToQFont(font));
}

void TForm::SetIcon(const TIcon& icon)
{
    icon_ = icon;
    window_->setWindowIcon(vcl::LoadIcon(icon));
}

void TForm::SetHorzScrollBarVisible(bool visible)
{
    horzScrollBarVisible_ = visible;
    window_->setHorizontalScrollBarPolicy(visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TForm::ApplyTabOrder()
{
    const std::vector<TControl*> chain = TabChain();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(vcl::WidgetOf(*chain[i - 1]), vcl::WidgetOf(*chain[i]));
}

void TForm::Show()
{
    // The scrollable extent is what the controls cover, so a shorter window
    // scrolls down to the lowest control.
    QRect extent;
    for (const auto& control : controls_)
        extent |= QRect(control->Left(), control->Top(), control->Width(), control->Height());
    window_->Client()->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
    visible_ = true;
    window_->show();
}

void TForm::Close() { window_->close(); }
