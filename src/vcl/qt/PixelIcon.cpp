// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/qt/Convert.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <vector>

namespace vcl {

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

// The pictures are XPM text, which is C: its strings are the picture's
// header, colors and rows, and Qt takes them as an array at once. (Read as
// a file, the same picture goes through Qt's search of its image plugins
// and a reading one character at a time, which took most of the time the
// window's two icons cost the program's start.) Text that holds fewer
// strings than its header says gives no picture.
QImage ReadXpm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    std::vector<QByteArray> strings;
    for (qsizetype open = text.indexOf('"', text.indexOf('{')); open >= 0; open = text.indexOf('"', open + 1)) {
        const qsizetype close = text.indexOf('"', open + 1);
        if (close < 0)
            break;
        strings.push_back(text.mid(open + 1, close - open - 1));
        open = close;
    }
    int width = 0, height = 0, colors = 0, charsPerPixel = 0;
    if (strings.empty() ||
        std::sscanf(strings.front().constData(), "%d %d %d %d", &width, &height, &colors, &charsPerPixel) != 4 ||
        width <= 0 || height <= 0 || colors <= 0 || charsPerPixel <= 0 ||
        strings.size() < static_cast<std::size_t>(1) + colors + height)
        return {};
    std::vector<const char*> lines;
    for (const QByteArray& string : strings)
        lines.push_back(string.constData());
    return QImage(lines.data());
}

}  // namespace

QIcon LoadIcon(const TIcon& icon)
{
    return QIcon(new PixelIconEngine(QPixmap::fromImage(ReadXpm(QStringLiteral(":/") + ToQString(icon.ResourceName)))));
}

}  // namespace vcl
