#include "vcl/Dialogs.h"

#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace {

// The program speaks French; Qt's own button texts follow where Qt ships a
// French translation. Loaded at the first message, not at start-up.
void LoadFrenchButtonTexts()
{
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

void ShowMessage(const String& text)
{
    LoadFrenchButtonTexts();
    QWidget* parent = Application->MainForm() != nullptr ? Application->MainForm()->Handle() : nullptr;
    QMessageBox box(QMessageBox::NoIcon, vcl::ToQString(Application->Title()), vcl::ToQString(text), QMessageBox::Ok,
                    parent);
    box.setWindowModality(Qt::ApplicationModal);
    Application->BeginModal();
    box.exec();
    Application->EndModal();
}
