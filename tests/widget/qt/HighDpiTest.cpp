// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen scaled by QT_SCALE_FACTOR (CTest runs this program
// at 1.5 and at 2), read from Qt's widgets: this test is Qt's own: same layout in proportion, no clipped text, sharp
// icons. Each run also leaves a picture of the window in the build folder.
#include "TestFacts.h"
#include "exercise/NewExercise.h"
#include "support/ProgramFixture.h"
#include "vcl/qt/Widgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <QtMath>

#include <cstdlib>
#include <string>

namespace {

qreal ScaleFactor()
{
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor != nullptr ? std::atof(factor) : 1.0;
}

// Dark pixels of the text in a grabbed cell, by column.
int RightmostDarkColumn(const QImage& image)
{
    int rightmost = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                rightmost = std::max(rightmost, x);
    return rightmost;
}

class HighDpiTest : public WindowTest {};

TEST_F(HighDpiTest, TheWindowKeepsItsProportionsAtTheScaleFactor)
{
    const qreal scale = ScaleFactor();
    EXPECT_DOUBLE_EQ(vcl::WindowOf(*fm)->devicePixelRatioF(), scale);
    EXPECT_EQ(vcl::WindowOf(*fm)->frameGeometry().size(), QSize(facts::window.width, facts::window.height))
        << "in pixels at 96 dpi";
    const QImage window = vcl::WindowOf(*fm)->grab().toImage();
    EXPECT_NEAR(window.width(), vcl::WindowOf(*fm)->width() * scale, 1.0);
    EXPECT_NEAR(window.height(), vcl::WindowOf(*fm)->height() * scale, 1.0);
    // Each control covers the same share of the window as at 96 dpi.
    for (const auto& control : fm->Controls()) {
        const QImage picture = vcl::WidgetOf(*control)->grab().toImage();
        EXPECT_NEAR(picture.width(), vcl::WidgetOf(*control)->width() * scale, 1.0) << control->Name();
        EXPECT_EQ(vcl::WidgetOf(*control)->mapTo(vcl::ClientOf(*fm), QPoint()), QPoint(control->Left(), control->Top()))
            << control->Name();
    }
}

TEST_F(HighDpiTest, TheWidestNumberFitsItsCell)
{
    for (TEdit* cell : numberCells)
        cell->SetText("9999");
    const QImage image = vcl::WidgetOf(*fm->Edit7)->grab().toImage();
    const int frame = qCeil(2 * ScaleFactor());
    const int rightmost =
        RightmostDarkColumn(image.copy(frame, frame, image.width() - 2 * frame, image.height() - 2 * frame));
    ASSERT_GT(rightmost, 0) << "the digits are drawn";
    EXPECT_LT(rightmost + frame, image.width() - frame - 1) << "the last 9 is not cut by the cell's right border";
}

// Every instruction any rule can give fits the window's width in one line.
TEST_F(HighDpiTest, EverySentenceIsReadableWholeOnOneLine)
{
    int widest = 0;
    for (const DivisorPair& pair : divisorPairs) {
        divisor1 = pair.divisor1;
        divisor2 = pair.divisor2;
        for (color1 = 1; color1 <= 5; ++color1)
            for (color2 = 1; color2 <= 5; ++color2)
                for (colorBoth = 1; colorBoth <= 5; ++colorBoth) {
                    fm->Label3->SetCaption(InstructionSentence());
                    widest = std::max(widest, fm->Label3->Left() + fm->Label3->Width());
                    EXPECT_EQ(fm->Label3->Height(), QFontMetrics(vcl::WidgetOf(*fm->Label3)->font()).height());
                }
    }
    EXPECT_LE(widest, vcl::ClientOf(*fm)->width());
}

// The icons are enlarged pixel by pixel: no color appears that the 16-color
// source does not have.
TEST_F(HighDpiTest, IconsAreEnlargedWithoutBlur)
{
    const qreal scale = ScaleFactor();
    for (const QIcon& icon : {vcl::WindowOf(*fm)->windowIcon(), QApplication::windowIcon()}) {
        const QImage source = icon.pixmap(QSize(32, 32), 1.0).toImage();
        const QImage scaled = icon.pixmap(QSize(32, 32), scale).toImage();
        EXPECT_EQ(scaled.width(), qRound(32 * scale));
        QSet<QRgb> sourceColors;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                sourceColors.insert(source.pixel(x, y));
        int foreign = 0;
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x)
                foreign += sourceColors.contains(scaled.pixel(x, y)) ? 0 : 1;
        EXPECT_EQ(foreign, 0) << "pixels blended by smoothing";
    }
}

// A picture of the window during an exercise, for people to look at.
TEST_F(HighDpiTest, APictureOfTheWindowIsSaved)
{
    RandSeed = 2026;
    ClickOn(fm->debut);
    ClickOn(fm->Edit1);
    ClickOn(fm->Edit8);
    ClickOn(fm->Edit5);
    ClickOn(fm->Edit13);
    const std::string path =
        std::string(PICTURE_DIR) + "/window-x" + std::to_string(ScaleFactor()).substr(0, 3) + ".png";
    EXPECT_TRUE(vcl::WindowOf(*fm)->grab().save(QString::fromStdString(path)));
    std::cout << "Picture of the window: " << path << "\n";
}

}  // namespace
