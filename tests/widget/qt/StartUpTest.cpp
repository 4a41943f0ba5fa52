// SPDX-License-Identifier: GPL-3.0-or-later
// What makes the window start quickly on Qt, and rests on the order the
// window is made in: no font is loaded that nothing is drawn in. This test
// is Qt's own, as what it reads is.
#include "support/Driver.h"
#include "support/ProgramFixture.h"
#include "ui/Tfm.h"
#include "vcl/qt/Widgets.h"

#include <QApplication>
#include <QChildEvent>
#include <QFont>
#include <QLineEdit>

#include <vector>

namespace {

// The application's font as each edit box joins a window (Qt lays an
// edit box's text out in it as the box is made).
class FontsAsEditBoxesAreMade final : public QObject {
public:
    FontsAsEditBoxesAreMade() { qApp->installEventFilter(this); }
    ~FontsAsEditBoxesAreMade() override { qApp->removeEventFilter(this); }
    std::vector<QFont> fonts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded &&
            qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child()) != nullptr)
            fonts.push_back(QApplication::font());
        return QObject::eventFilter(watched, event);
    }
};

// The window's font is set before its controls are made: each edit box is
// made while the application's font is the window's, and the desktop's is
// back once the window shows.
TEST(StartUpTest, EveryEditBoxIsMadeInTheWindowsFont)
{
    ResetExerciseState();
    const QFont desktop = QApplication::font();
    FontsAsEditBoxesAreMade seen;
    Application->CreateForm(fm);
    ASSERT_TRUE(WaitUntilShown(*fm));
    ASSERT_FALSE(seen.fonts.empty());
    for (const QFont& font : seen.fonts)
        EXPECT_EQ(font, vcl::ClientOf(*fm)->font());
    EXPECT_EQ(QApplication::font(), desktop);
    Application->Release(fm);
    ResetExerciseState();
    ProcessEvents();
}

class StartUpWindowTest : public WindowTest {};

// An empty number cell takes no typing and shows nothing: it is handed
// its font with its first number, and has none of its own until then.
TEST_F(StartUpWindowTest, AnEmptyNumberCellIsGivenItsFontWithItsFirstNumber)
{
    for (const TEdit* cell : NumberCellsOf(*fm))
        EXPECT_FALSE(vcl::WidgetOf(*cell)->testAttribute(Qt::WA_SetFont)) << cell->Name();
    ClickOn(fm->debut);
    for (const TEdit* cell : NumberCellsOf(*fm)) {
        EXPECT_TRUE(vcl::WidgetOf(*cell)->testAttribute(Qt::WA_SetFont)) << cell->Name();
        EXPECT_EQ(vcl::WidgetOf(*cell)->font().family().toStdString(), cell->Font().Name) << cell->Name();
    }
}

}  // namespace
