#pragma once

#include "Palette.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

// Any picture made into the CD's kind of screenshot: 320 x 240, at most 256 colours, an 8-bit
// palette PNG without interlacing, as the screenshot loader shows it.
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 240;

// What a picture may ask of the reader before it is decoded: beyond these it is refused,
// so a hostile file costs bounded time and memory.
inline constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;
inline constexpr int kMaxPictureSide = 20000;
inline constexpr qint64 kMaxPicturePixels = 36'000'000; // an 8K screen, 7680 x 4320, fits
inline constexpr int kMaxJpegScans = 1000;

struct PictureRead {
    QImage image;  // null when the picture was refused
    QString error; // German, why it was refused; empty when it was read
};

// Reads a picture of any kind Qt's image readers know, by its content, not its name.
PictureRead ReadPicture(const QString &path);
PictureRead ReadPicture(QIODevice *device);

// Fill: scaled until it covers 320 x 240, the centre cut out. Fit: scaled until it fits whole,
// black borders around it. Lanczos-3 filtered; what is transparent shows black.
enum class Framing { Fill, Fit };
QImage ScaleToScreen(const QImage &picture, Framing framing);

// At most 256 colours: exact when the picture has no more; otherwise chosen by libimagequant
// and dithered.
IndexedPicture ReduceForScreen(const QImage &screen);

// The whole way from a picture to the bytes of the CD's PNG, at libpng's best compression.
QByteArray MakeScreenshot(const QImage &picture, Framing framing);

// How close two pictures of one size are: the peak signal-to-noise ratio over red, green and
// blue in dB, 99 for equal pictures. For measuring what the reduction costs.
double PeakSignalToNoise(const QImage &a, const QImage &b);
