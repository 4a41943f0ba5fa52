// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Dialogs.h"

#include "vcl/Forms.h"
#include "vcl/qt/Convert.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/Widgets.h"

#include <QMessageBox>

// Shows a message in a Qt box that blocks the whole application, with the main form's window as
// parent if there is one, and returns once the box is closed.
void ShowMessage(const String& text)
{
    vcl::LoadPlatformTranslation();
    QWidget* parent = Application->MainForm() != nullptr ? vcl::WindowOf(*Application->MainForm()) : nullptr;
    QMessageBox box(QMessageBox::NoIcon, vcl::ToQString(Application->Title()), vcl::ToQString(text), QMessageBox::Ok,
                    parent);
    box.setWindowModality(Qt::ApplicationModal);
    // Must be matched by EndModal: exec runs an event loop of its own in between.
    Application->BeginModal();
    box.exec();
    Application->EndModal();
}
