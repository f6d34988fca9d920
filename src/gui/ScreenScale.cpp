/*
 * Turns pictures of window pixels into pictures at a screen's device pixels. Blank, EnlargeEvenly
 * and FitArt each give a picture of DeviceSize() pixels; EnlargeEvenly and FitArt reach it through
 * AtDeviceSize, which reduces smoothly only when the size differs. For the skin, ArtPathFor names
 * a larger drawing and ArtAvailable checks that it can be read. When the drawing is missing,
 * ArtAvailable registers the file given to SetArtFile, so SetArtFile must come before that first
 * miss. FitArt then fits the drawing.
 */
#include "ScreenScale.h"

#include <QFile>
#include <QResource>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace ScreenScale {

bool IsWhole(qreal ratio)
{
    // The tolerance absorbs floating noise: 2.0000001 counts as 2, but 2.01 does not.
    return std::abs(ratio - std::round(ratio)) < 1e-6;
}

namespace {

bool IsOne(qreal ratio)
{
    return IsWhole(ratio) && std::lround(ratio) == 1;
}

} // namespace

QSize DeviceSize(QSize logical, qreal ratio)
{
    // Each side rounds on its own: 101 x 50 at 1.25 gives 126.25 x 62.5, which rounds to 126 x 63.
    return QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio)));
}

QRect DeviceBox(const QRect &box, qreal ratio)
{
    const auto at = [ratio](int edge) { return int(std::lround(edge * ratio)); };
    // The exclusive edges right+1 and bottom+1 are scaled, then one is taken back, so boxes that
    // touch still touch. At 1.5, columns 0 to 9 become 0 to 14, and a box starting at 10 starts at
    // 15.
    return QRect(QPoint(at(box.left()), at(box.top())), QPoint(at(box.right() + 1) - 1, at(box.bottom() + 1) - 1));
}

void FillOnDevicePixels(QPainter &painter, const QRect &box, const QColor &colour, int inset)
{
    const qreal ratio = painter.device()->devicePixelRatio();
    if (ratio == 1) {
        painter.fillRect(box.adjusted(inset, inset, -inset, -inset), colour);
        return;
    }
    painter.save();
    painter.setClipping(false);
    // This replaces the caller's transform instead of combining with it, so the box is placed from
    // the device's origin; restore() brings the caller's state back.
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio)); // device pixels
    painter.fillRect(DeviceBox(box, ratio).adjusted(inset, inset, -inset, -inset), colour);
    painter.restore();
}

namespace {

// `picture` (of `logical` window pixels, at whatever resolution) at the device size for
// `ratio`, reduced smoothly unless it has that size already.
QImage AtDeviceSize(QImage picture, QSize logical, qreal ratio)
{
    const QSize target = DeviceSize(logical, ratio);
    if (picture.size() != target)
        picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

QImage Blank(QSize logical, qreal ratio, QRgb fill)
{
    if (IsOne(ratio)) {
        QImage picture(logical, QImage::Format_RGB32);
        picture.fill(fill);
        return picture;
    }
    QImage picture(DeviceSize(logical, ratio), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(fill);
    return picture;
}

QImage EnlargeEvenly(const QImage &picture, qreal ratio)
{
    if (picture.isNull() || ratio <= 1 || IsOne(ratio))
        return picture;
    // A fractional ratio rounds up. At 1.5 the factor is 2, so 320 x 240 becomes 640 x 480 and is
    // then reduced to 480 x 360.
    const int factor = IsWhole(ratio) ? int(std::round(ratio)) : int(std::ceil(ratio));
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage enlarged(source.width() * factor, source.height() * factor, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(enlarged.scanLine(y * factor));
        for (int x = 0; x < source.width(); ++x)
            std::fill_n(out + x * factor, factor, in[x]);
        // The row just filled at y * factor is copied to the factor - 1 rows below it.
        for (int copy = 1; copy < factor; ++copy)
            std::copy_n(out, enlarged.width(), reinterpret_cast<QRgb *>(enlarged.scanLine(y * factor + copy)));
    }
    return AtDeviceSize(std::move(enlarged), source.size(), ratio);
}

QString ArtPathFor(QStringView path, qreal ratio, int *drawnAt)
{
    if (ratio <= 1 || IsOne(ratio) || !path.endsWith(u".bmp"))
        return {};
    const int scale = ratio > 2 + 1e-6 ? 3 : 2;
    if (drawnAt)
        *drawnAt = scale;
    return path.chopped(4).toString() + (scale == 2 ? u"@2x.png"_s : u"@3x.png"_s);
}

namespace {
QString artFile; // not registered yet
} // namespace

void SetArtFile(const QString &path)
{
    artFile = path;
}

bool ArtAvailable(const QString &artPath)
{
    if (QFile::exists(artPath))
        return true;
    // Registered once: a file that is missing or damaged leaves the pictures enlarged evenly.
    if (!artFile.isEmpty() && QFile::exists(artFile))
        QResource::registerResource(std::exchange(artFile, QString()));
    // Checked again, because the registration may have brought the drawing in.
    return QFile::exists(artPath);
}

QImage FitArt(const QImage &art, int drawnAt, qreal ratio)
{
    // The window size is the drawing's size divided by drawnAt: 640 x 480 drawn at 2 is 320 x 240,
    // which becomes 480 x 360 at 1.5.
    return AtDeviceSize(art.convertToFormat(QImage::Format_RGB32), QSize(art.width() / drawnAt, art.height() / drawnAt),
                        ratio);
}

} // namespace ScreenScale
