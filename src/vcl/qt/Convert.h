// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the layer's types and Qt's. Included only by the
// layer's own sources and by tests that drive real widgets.
#pragma once

#include "vcl/Graphics.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace vcl {

inline QString ToQString(const String& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline String FromQString(const QString& text) { return text.toUtf8().toStdString(); }

// System colors are looked up in the application's current palette.
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
// An icon from the program's resources that stays sharp when enlarged.
QIcon LoadIcon(const TIcon& icon);

}  // namespace vcl
