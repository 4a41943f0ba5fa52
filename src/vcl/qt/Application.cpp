// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Forms.h"

#include "vcl/qt/Convert.h"
#include "vcl/qt/Peers.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

TApplication* Application = nullptr;

namespace {

// Qt takes its program name from argv[0] and may keep pointers into argv for
// the whole run; nothing else of the command line is handed over.
int qtArgc = 1;
char* qtArgv[2] = {nullptr, nullptr};
std::string noDisplayLine;

// While the platform starts, Qt's own messages are held back: if it cannot
// reach a display it reports a fatal error and would abort with a core
// dump; instead the user gets one plain line and a clean exit status.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", noDisplayLine.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages.emplace_back(type, message);
}

}  // namespace

namespace vcl {

struct ApplicationPeer {
    ApplicationPeer(const TApplicationSettings& settings) : language(settings.language), app(qtArgc, qtArgv) {}
    String language;
    bool translationLoaded = false;
    QApplication app;
};

void LoadPlatformTranslation()
{
    ApplicationPeer& peer = Application->Peer();
    if (peer.translationLoaded || peer.language.empty())
        return;
    peer.translationLoaded = true;
    auto* translator = new QTranslator(&peer.app);
    if (translator->load(QStringLiteral("qtbase_") + ToQString(peer.language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace vcl

TApplication::TApplication(const char* programPath, const TApplicationSettings& settings) : icon_{"MAINICON"}
{
    const std::string programName = QFileInfo(QString::fromLocal8Bit(programPath)).completeBaseName().toStdString();
    noDisplayLine = settings.noDisplayMessage;
    if (const auto at = noDisplayLine.find("{program}"); at != std::string::npos)
        noDisplayLine.replace(at, std::string("{program}").size(), programName);
    qtArgv[0] = const_cast<char*>(programPath);

    const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
    peer_ = std::make_unique<vcl::ApplicationPeer>(settings);
    qInstallMessageHandler(previous);
    for (const auto& [type, message] : heldMessages)
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    heldMessages.clear();

    QApplication::setQuitOnLastWindowClosed(false);
    // Wayland docks match windows to the entry by this name; X11 ones by
    // the window's class, which is the program file's name.
    if (!settings.desktopEntry.empty())
        QGuiApplication::setDesktopFileName(vcl::ToQString(settings.desktopEntry));
    for (const auto& [family, standIn] : settings.fontSubstitutes)
        QFont::insertSubstitution(vcl::ToQString(family), vcl::ToQString(standIn));
    QApplication::setWindowIcon(vcl::LoadIcon(icon_));
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    peer_.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Run()
{
    if (MainForm() == nullptr || !MainForm()->Visible())
        return;
    QApplication::exec();
}

void TApplication::ProcessMessages() { QApplication::processEvents(); }

void TApplication::Terminate() { QApplication::quit(); }

String TApplication::Title() const { return vcl::FromQString(QApplication::applicationName()); }
