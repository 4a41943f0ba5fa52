// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/qt/Convert.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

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

}  // namespace

QIcon LoadIcon(const TIcon& icon)
{
    return QIcon(new PixelIconEngine(QPixmap(QStringLiteral(":/") + ToQString(icon.ResourceName))));
}

}  // namespace vcl
