#include "vcl/Forms.h"

#include "vcl/QtBridge.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

TApplication* Application = nullptr;

namespace vcl {

// The top-level window of a form: a scroll area whose one child, the client
// area, holds the controls at their fixed positions.
class FormWindow final : public QScrollArea {
public:
    explicit FormWindow(TForm& form) : form_(form)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* client = new QWidget;
        client->setAutoFillBackground(true);
        setWidget(client);
    }

    // Once the window system has told how thick its frame is, shrinks the
    // client area so that the outer frame has the form's stored size, and
    // puts the frame's corner at the stored position. Done once: after that
    // the size is the user's.
    void FitOuterFrame()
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

protected:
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
    TForm& form_;
    bool frameFitted_ = false;
};

QColor ToQColor(TColor color)
{
    if (IsSystemColor(color)) {
        const QPalette palette = QApplication::palette();
        switch (color) {
        case clBtnFace:
            return palette.color(QPalette::Button);
        case clWindow:
            return palette.color(QPalette::Base);
        case clWindowText:
            return palette.color(QPalette::Text);
        default:
            return palette.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(color & 0xFFU), static_cast<int>((color >> 8U) & 0xFFU),
                  static_cast<int>((color >> 16U) & 0xFFU));
}

namespace {

// Draws a small 16-color picture at any size by repeating its pixels: Qt's
// own scaling would smooth it into a blur on scaled screens. Copies are made
// on demand, so an unscaled screen holds only the source.
class PixelIconEngine final : public QIconEngine {
public:
    explicit PixelIconEngine(QPixmap source) : source_(std::move(source)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (size == source_.size())
            return source_;
        return source_.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {source_.size()}; }
    QIconEngine* clone() const override { return new PixelIconEngine(source_); }
    QString key() const override { return QStringLiteral("vcl.pixel"); }

private:
    QPixmap source_;
};

}  // namespace

QIcon LoadIcon(const TIcon& icon)
{
    return QIcon(new PixelIconEngine(QPixmap(QStringLiteral(":/") + ToQString(icon.ResourceName))));
}

QFont ToQFont(const TFont& font)
{
    QFont result;
    if (!font.Name.empty())
        result.setFamily(ToQString(font.Name));
    result.setPixelSize(std::max(1, std::abs(font.Height)));
    return result;
}

}  // namespace vcl

// ---- TForm ----------------------------------------------------------------

TForm::TForm() : window_(new vcl::FormWindow(*this)) {}

TForm::~TForm()
{
    controls_.clear();  // each control deletes its widget before the window goes
    delete window_;
}

QWidget* TForm::Handle() const { return window_; }
QWidget* TForm::ClientHandle() const { return window_->widget(); }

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
    QPalette palette = ClientHandle()->palette();
    palette.setColor(QPalette::Window, vcl::ToQColor(color));
    ClientHandle()->setPalette(palette);
}

void TForm::SetFont(const TFont& font)
{
    font_ = font;
    ClientHandle()->setFont(vcl::ToQFont(font));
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
    std::vector<TControl*> chain;
    for (const auto& control : controls_)
        if (control->TabOrder() >= 0)
            chain.push_back(control.get());
    std::stable_sort(chain.begin(), chain.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->Handle(), chain[i]->Handle());
}

bool TForm::InputBlocked() const { return Application != nullptr && Application->ModalBoxOpen(); }

void TForm::Show()
{
    // The scrollable extent is what the controls cover, so a shorter window
    // scrolls down to the lowest control.
    QRect extent;
    for (const auto& control : controls_)
        extent |= QRect(control->Left(), control->Top(), control->Width(), control->Height());
    ClientHandle()->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
    visible_ = true;
    window_->show();
}

void TForm::Close() { window_->close(); }

void TForm::Closed()
{
    visible_ = false;
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

// ---- TApplication ---------------------------------------------------------

namespace {

// Qt takes its program name from argv[0] and may keep pointers into argv for
// the whole run; nothing else of the command line is handed over.
int qtArgc = 1;
char* qtArgv[2] = {nullptr, nullptr};
std::string programName;

// While the platform starts, Qt's own messages are held back: if it cannot
// reach a display it reports a fatal error and would abort with a core
// dump; instead the user gets one plain line and a clean exit status.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr,
                     "%s : aucun affichage graphique n'est accessible ; ce programme a besoin d'un écran "
                     "(no graphical display could be opened).\n",
                     programName.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages.emplace_back(type, message);
}

}  // namespace

TApplication::TApplication(const char* programPath) : icon_{"MAINICON"}
{
    programName = QFileInfo(QString::fromLocal8Bit(programPath)).completeBaseName().toStdString();
    qtArgv[0] = const_cast<char*>(programPath);

    const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
    qt_ = std::make_unique<QApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    for (const auto& [type, message] : heldMessages)
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    heldMessages.clear();

    QApplication::setQuitOnLastWindowClosed(false);
    // Docks match the window to its desktop entry, and so to the taskbar
    // icon with the digit, by this name (Wayland) or the window's class
    // (X11, the program file's name, which the entry names as well).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.trompila.Trompila"));
    // Where the window's hand-lettered family is missing, a free look-alike
    // takes its place before the system's sans serif does.
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QApplication::setWindowIcon(vcl::LoadIcon(icon_));
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    qt_.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(TForm* form) { forms_.emplace_back(form); }

void TApplication::Release(TForm* form)
{
    std::erase_if(forms_, [form](const std::unique_ptr<TForm>& owned) { return owned.get() == form; });
}

void TApplication::Run()
{
    if (MainForm() == nullptr || !MainForm()->Visible())
        return;
    QApplication::exec();
}

void TApplication::Terminate() { QApplication::quit(); }

String TApplication::Title() const { return vcl::FromQString(QApplication::applicationName()); }
