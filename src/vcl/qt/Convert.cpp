// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/qt/Convert.h"

#include <QApplication>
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
    QFont result;
    // Without a name the result keeps the family of Qt's default font.
    if (!font.Name.empty())
        result.setFamily(ToQString(font.Name));
    result.setPixelSize(font.EmPixels());
    return result;
}

}  // namespace vcl
