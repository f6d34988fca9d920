#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

// Pictures at the screen's own pixels: a window keeps its layout in window pixels, and a
// picture shown on a screen of device pixel ratio `ratio` holds round(size * ratio) pixels
// with that ratio set, so Qt shows it without enlarging it again.
namespace ScreenScale {

// Ratios this close to a whole number count as it (a screen's 1.0000001 is 1).
bool IsWhole(qreal ratio);

// The device size of `logical` window pixels at `ratio`: each side rounded.
QSize DeviceSize(QSize logical, qreal ratio);

// The device pixels of a box of window pixels (right and bottom exclusive edges rounded), so
// that between whole ratios its edges fall on pixels instead of blending with what lies beside.
QRect DeviceBox(const QRect &box, qreal ratio);

// Fills `box` (window pixels) of the painter's picture on the device pixels DeviceBox() gives;
// `inset` device pixels in from each edge, for outlines of the same width on every side.
void FillOnDevicePixels(QPainter &painter, const QRect &box, const QColor &colour, int inset = 0);

// A picture of `logical` window pixels at `ratio`, filled with `fill`, in the screen's format.
QImage Blank(QSize logical, qreal ratio, QRgb fill);

// A picture made of square pixels (a screenshot, the fallback picture) at `ratio`: each pixel
// enlarged to ceil(ratio) x ceil(ratio), then the whole reduced smoothly to its device size, so
// no pixel comes out wider than its neighbour. At 1 the picture itself.
QImage EnlargeEvenly(const QImage &picture, qreal ratio);

// The skin's drawing for `ratio`: ":/skin/NAME@2x.png" up to 2, ":/skin/NAME@3x.png" above
// ("" at 1 and for a path that is not NAME.bmp), and the whole number it was drawn at.
QString ArtPathFor(QStringView path, qreal ratio, int *drawnAt = nullptr);

// Where the skin's drawings for more pixels lie when the program does not carry them (the
// CD's Linux program, whose start from the disc must read as little as it can): a resource
// file, registered the first time a picture at more than 1x asks for one. True when the
// drawing `artPath` can be read, from the program or from that file.
void SetArtFile(const QString &path);
bool ArtAvailable(const QString &artPath);

// A drawing at `drawnAt` times made into a picture of its window size at `ratio`: reduced
// smoothly to the device size unless it has it already.
QImage FitArt(const QImage &art, int drawnAt, qreal ratio);

} // namespace ScreenScale
