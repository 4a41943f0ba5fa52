// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/qt/Convert.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vcl {

namespace {

// What Qt keeps of the program's start, for the whole run.
struct QtStart {
    // Qt takes its program name from argv[0] and may keep pointers into
    // argv; nothing else of the command line is handed over.
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
    // While the platform starts, Qt's own messages are held back: if it
    // cannot reach a display it reports a fatal error and would abort with
    // a core dump; instead the user gets one plain line and a clean exit
    // status.
    std::string noDisplayLine;
    std::vector<std::pair<QtMsgType, QString>> heldMessages;
};
QtStart start;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", start.noDisplayLine.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    start.heldMessages.emplace_back(type, message);
}

class QtApplicationPeer final : public ApplicationPeer {
public:
    QtApplicationPeer(TApplication& application, const char* programPath, const TApplicationSettings& settings);

    std::unique_ptr<FormPeer> NewForm(TForm& form) override { return NewFormPeer(form); }
    void SetIcon(const TIcon& icon) override { QApplication::setWindowIcon(LoadIcon(icon)); }
    String ProgramFile() const override { return programPath_; }
    void Run() override { QApplication::exec(); }
    void ProcessMessages() override { QApplication::processEvents(); }
    void Terminate() override { QApplication::quit(); }
    void ShowMessage(const String& caption, const String& text) override;
    void ReportFailure(const String& caption, const String& text) override;

private:
    // Installs the platform's own texts in the program's language, once,
    // where Qt ships them; called when first needed (by a message box).
    void LoadTranslation();

    TApplication& application_;
    String programPath_;
    String language_;
    bool translationLoaded_ = false;
    std::unique_ptr<QApplication> app_;
};

QtApplicationPeer::QtApplicationPeer(TApplication& application, const char* programPath,
                                     const TApplicationSettings& settings)
    : application_(application), programPath_(programPath), language_(settings.language)
{
    const std::string programName = QFileInfo(QString::fromLocal8Bit(programPath)).completeBaseName().toStdString();
    start.noDisplayLine = settings.noDisplayMessage;
    if (const auto at = start.noDisplayLine.find("{program}"); at != std::string::npos)
        start.noDisplayLine.replace(at, std::string("{program}").size(), programName);
    start.argv[0] = const_cast<char*>(programPath);

    const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
    app_ = std::make_unique<QApplication>(start.argc, start.argv);
    qInstallMessageHandler(previous);
    for (const auto& [type, message] : start.heldMessages)
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    start.heldMessages.clear();

    QApplication::setQuitOnLastWindowClosed(false);
    // Wayland docks match windows to the entry by this name; X11 ones by
    // the window's class, which is the program file's name.
    if (!settings.desktopEntry.empty())
        QGuiApplication::setDesktopFileName(ToQString(settings.desktopEntry));
    // Where a family and its stand-in are both missing, the desktop's own
    // face, a plain one, is drawn: never what fontconfig likens the family
    // to (for Comic Sans MS, a calligraphic italic). The desktop's face is
    // only looked up where it may be drawn: finding it loads it.
    for (const auto& [family, standIn] : settings.fontSubstitutes) {
        QStringList faces{ToQString(standIn)};
        if (!QFontDatabase::hasFamily(faces.front()))
            faces << QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
        QFont::insertSubstitutions(ToQString(family), faces);
    }
}

void QtApplicationPeer::LoadTranslation()
{
    if (translationLoaded_ || language_.empty())
        return;
    translationLoaded_ = true;
    auto* translator = new QTranslator(app_.get());
    if (translator->load(QStringLiteral("qtbase_") + ToQString(language_),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

void QtApplicationPeer::ShowMessage(const String& caption, const String& text)
{
    LoadTranslation();
    InstallAccessibleFactory();  // (before the box is made: a screen reader's view of it is made once)
    QWidget* parent = application_.MainForm() != nullptr ? WindowOf(*application_.MainForm()) : nullptr;
    QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    if (QLabel* label = MessageBoxText(&box))
        label->setBuddy(box.button(QMessageBox::Ok));
    box.exec();
}

// Qt makes its windows itself and tells of no failure to; what it cannot
// do at all (reach a display) ends the program at start.
void QtApplicationPeer::ReportFailure(const String& caption, const String& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace

std::unique_ptr<ApplicationPeer> NewApplicationPeer(TApplication& application, const char* programPath,
                                                    const TApplicationSettings& settings)
{
    return std::make_unique<QtApplicationPeer>(application, programPath, settings);
}

}  // namespace vcl
