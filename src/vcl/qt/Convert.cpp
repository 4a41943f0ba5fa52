// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/qt/Convert.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

#include <algorithm>
#include <cstdlib>

namespace vcl {

// Turns the layer's colors and fonts into Qt's. A system color is looked up in the application's
// palette at each call, any other is unpacked from 0x00BBGGRR, so 0x000000FF gives pure red.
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

QFont ToQFont(const TFont& font)
{
    // A font without a name is the desktop's own, whatever the
    // application's is at the moment (a form's, while its controls are
    // made).
    QFont result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (!font.Name.empty())
        result.setFamily(ToQString(font.Name));
    result.setPixelSize(font.EmPixels());
    // The program's texts are in its language, which the face covers (the
    // stand-in and the desktop's face alike): Qt looks in no other font
    // for a missing letter, a search of every installed family that each
    // size of the face would otherwise make as it loads.
    result.setStyleStrategy(QFont::NoFontMerging);
    return result;
}

}  // namespace vcl
