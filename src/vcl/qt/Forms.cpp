// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/qt/AtSpi.h"
#include "vcl/qt/Convert.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace vcl {

namespace {

// The top-level window of a form: a scroll area whose one child, the client
// area, holds the controls at their fixed positions; screen readers know it
// as labelled by the control that heads the window's content.
class FormWindow final : public QScrollArea {
public:
    explicit FormWindow(TForm& form) : form_(form)
    {
        setFocusPolicy(Qt::NoFocus);  // the keyboard goes from control to control, never to the window
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        InstallAccessibleFactory();
        auto* client = NewRoleWidget(nullptr, QAccessible::Client);
        client->setAutoFillBackground(true);
        setWidget(client);
        statusBar_ = NewRoleWidget(client, QAccessible::StatusBar);
        notice_ = NewRoleWidget(statusBar_, QAccessible::Notification);
        noticeText_ = NewRoleWidget(notice_, QAccessible::StaticText);
        for (QWidget* part : {statusBar_, notice_, noticeText_})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        client->installEventFilter(this);
    }
    QWidget* Client() const { return widget(); }
    // The outer frame the form is given, kept for FitOuterFrame.
    void SetBounds(const QRect& bounds)
    {
        bounds_ = bounds;
        move(bounds.topLeft());
        resize(bounds.size());
    }

    // A notice that appears in the window's status bar, which shows nothing
    // on the screen: screen readers say its text as it shows, wherever the
    // focus is, and flash it on a braille line. Its text is a label inside
    // it, as a desktop's notifications hold theirs, the notice itself unnamed
    // (a screen reader reads a notice's name and its labels both, and flashes
    // only the labels); the label's new name is told as a name change, so
    // that a screen reader that keeps the names it was told reads the new
    // one. It shows once the event at hand is done, after what that event
    // changed has been told: a screen reader shows the focused control anew,
    // then flashes the notice over it rather than the other way round.
    void Announce(const QString& text)
    {
        QTimer::singleShot(0, this, [this, text] {
            notice_->hide();
            SetRoleWidgetName(noticeText_, text);
            TellNameChanged(noticeText_);
            notice_->show();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::Resize)
            PlaceStatusBar();
        return QScrollArea::eventFilter(watched, event);
    }
    bool event(QEvent* event) override
    {
        const bool handled = QScrollArea::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize)
            FitOuterFrame();
        return handled;
    }
    void closeEvent(QCloseEvent* event) override
    {
        QScrollArea::closeEvent(event);
        if (event->isAccepted())
            form_.Closed();
    }

private:
    // The status bar lies along the client area's bottom edge, a line of
    // text tall, as a desktop window's does, with its notice filling it;
    // it draws nothing and lets the mouse through. It is the client
    // area's last child, so that a screen reader asking what lies at a
    // point finds a control first, in a window shrunk onto them.
    void PlaceStatusBar()
    {
        const QWidget* client = widget();
        const int line = QFontMetrics(client->font()).height();
        statusBar_->setGeometry(0, client->height() - line, client->width(), line);
        notice_->setGeometry(statusBar_->rect());
        noticeText_->setGeometry(notice_->rect());
        statusBar_->raise();
    }

    // Once the window system has told how thick its frame is, shrinks the
    // client area so that the outer frame has the size it was given, and
    // puts the frame's corner where it was given. Done once: after that
    // the size is the user's.
    void FitOuterFrame()
    {
        if (frameFitted_ || windowHandle() == nullptr)
            return;
        const QMargins frame = windowHandle()->frameMargins();
        if (frame.isNull())
            return;
        frameFitted_ = true;
        resize(bounds_.width() - frame.left() - frame.right(), bounds_.height() - frame.top() - frame.bottom());
        move(bounds_.topLeft());
    }

    TForm& form_;
    QRect bounds_;
    bool frameFitted_ = false;
    QWidget* statusBar_;
    QWidget* notice_;
    QWidget* noticeText_;
};

class QtFormPeer final : public FormPeer {
public:
    explicit QtFormPeer(TForm& form) : window_(new FormWindow(form)) {}

    ~QtFormPeer() override
    {
        GiveDesktopFontBack();
        delete window_;
    }

    std::unique_ptr<ControlPeer> NewControl(TControl& control, ControlKind kind) override
    {
        QWidget* client = window_->Client();
        if (client->testAttribute(Qt::WA_SetFont) && !desktopFont_) {
            desktopFont_ = QApplication::font();
            QApplication::setFont(client->font());
        }
        return NewControlPeer(control, kind, window_->Client());
    }
    // The controls take it as they join the client area.
    void SetFont(const TFont& font) override { window_->Client()->setFont(ToQFont(font)); }
    void SetCaption(const String& caption) override { window_->setWindowTitle(ToQString(caption)); }
    // Where no frame is drawn (offscreen), the client area is the frame;
    // under a window manager FitOuterFrame makes it so once the frame is
    // known.
    void SetBounds(int left, int top, int width, int height) override
    {
        window_->SetBounds(QRect(left, top, width, height));
    }
    void SetColor(TColor color) override
    {
        QPalette palette = window_->Client()->palette();
        palette.setColor(QPalette::Window, ToQColor(color));
        window_->Client()->setPalette(palette);
    }
    void SetIcon(const TIcon& icon) override { window_->setWindowIcon(LoadIcon(icon)); }
    void SetHorzScrollBarVisible(bool visible) override
    {
        window_->setHorizontalScrollBarPolicy(visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    void SetTabOrder(const std::vector<TControl*>& chain) override
    {
        for (std::size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(WidgetOf(*chain[i - 1]), WidgetOf(*chain[i]));
    }
    TextExtent MeasureText(const TFont& font, const String& text) override
    {
        const QFontMetrics metrics(ToQFont(font));
        return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
    }
    // The frameless scroll area is the client area. A window widened for its
    // controls keeps that width as its least, which the frame's fitting
    // and the user's resizing then respect.
    void SetReach(ControlsReach reach) override
    {
        window_->Client()->setMinimumSize(reach.width, reach.height);
        if (window_->width() < reach.width)
            window_->setMinimumWidth(reach.width + reach.margin);
    }
    void Show() override
    {
        GiveDesktopFontBack();
        window_->show();
    }
    void Close() override { window_->close(); }
    void Announce(const String& text) override { window_->Announce(ToQString(text)); }
    void SetAccessibleHeading(TControl& heading) override { SetRoleWidgetLabel(window_->Client(), WidgetOf(heading)); }

    FormWindow* Window() const { return window_; }

private:
    // Qt lays an edit box's text out in the application's font as the box
    // is made, before the box takes its own: while the form's controls are
    // made, the application's font is the form's, so that no font is
    // loaded that nothing is drawn in. The desktop's is given back before
    // the window shows (the message box and the hints are drawn in it).
    void GiveDesktopFontBack()
    {
        if (desktopFont_)
            QApplication::setFont(*desktopFont_);
        desktopFont_.reset();
    }

    FormWindow* window_;                // owned; a Qt widget is deleted, not held by value
    std::optional<QFont> desktopFont_;  // while the controls are made
};

}  // namespace

std::unique_ptr<FormPeer> NewFormPeer(TForm& form) { return std::make_unique<QtFormPeer>(form); }

QWidget* WindowOf(const TForm& form) { return static_cast<QtFormPeer&>(form.Peer()).Window(); }
QWidget* ClientOf(const TForm& form) { return static_cast<QtFormPeer&>(form.Peer()).Window()->Client(); }

}  // namespace vcl
