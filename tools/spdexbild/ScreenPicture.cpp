#include "ScreenPicture.h"

#include "FileErrors.h"
#include "PaletteFiles.h"

#include <libimagequant.h>
#include <png.h>

#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImageReader>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

// Qt's image readers tell of damage only as warnings: each reading thread collects its own.
thread_local QStringList *readerWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void CollectReaderWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (readerWarnings && type == QtWarningMsg) {
        readerWarnings->append(message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

void InstallWarningCollector()
{
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(CollectReaderWarnings);
        // Each picture is bounded by its pixel count; Qt's own limit must not cut in first for a
        // picture of 8 bytes a pixel.
        QImageReader::setAllocationLimit(int(kMaxPicturePixels * 8 / (1 << 20)) + 16);
        return true;
    }();
    Q_UNUSED(installed);
}

// Words in the decoders' warnings that mean the picture is damaged, not merely unusual.
bool MeansDamage(const QString &warning)
{
    static const QStringList damage = {u"premature end"_s, u"corrupt"_s, u"truncated"_s, u"damaged"_s,
                                       u"incomplete"_s, u"too short"_s, u"read error"_s};
    return std::any_of(damage.begin(), damage.end(),
                       [&warning](const QString &word) { return warning.contains(word, Qt::CaseInsensitive); });
}

// A progressive JPEG may hold any number of scans, each a pass over the whole picture: the
// scans are counted first. Inside the coded data every 0xFF is followed by 0x00, so each
// FF DA is a scan's start.
int JpegScans(const QByteArray &bytes)
{
    int scans = 0;
    for (qsizetype at = bytes.indexOf("\xff\xda"); at >= 0; at = bytes.indexOf("\xff\xda", at + 2))
        ++scans;
    return scans;
}

// What the device holds, up to `limit` bytes, without asking the memory for the limit first.
QByteArray ReadAtMost(QIODevice *device, qint64 limit)
{
    if (!device->isSequential())
        return device->read(std::min(limit, device->size() - device->pos()));
    QByteArray bytes;
    while (bytes.size() < limit) {
        const QByteArray chunk = device->read(std::min<qint64>(limit - bytes.size(), 1 << 20));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return bytes;
}

PictureRead Refused(const QString &reason)
{
    return {QImage(), reason};
}

QString TooBig(qint64 width, qint64 height)
{
    if (width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels)
        return {};
    return u"Das Bild ist mit %1 × %2 Punkten zu groß (höchstens %3 Millionen Punkte, je Seite %4)."_s.arg(width)
        .arg(height)
        .arg(kMaxPicturePixels / 1'000'000)
        .arg(kMaxPictureSide);
}

// PNG through libpng's own reader of every colour type and depth, which reports damage in its
// words instead of printing them.
PictureRead ReadPng(const QByteArray &bytes)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    const auto damaged = [&png] {
        const QString why = QString::fromLatin1(png.message);
        png_image_free(&png);
        return Refused(u"Das Bild ist beschädigt oder unvollständig (Meldung von libpng: „%1“)."_s.arg(why));
    };
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
        return damaged();
    if (const QString tooBig = TooBig(png.width, png.height); !tooBig.isEmpty()) {
        png_image_free(&png);
        return Refused(tooBig);
    }
    png.format = PNG_FORMAT_RGBA;
    QImage image(int(png.width), int(png.height), QImage::Format_RGBA8888);
    if (image.isNull()) {
        png_image_free(&png);
        return Refused(u"Für das Bild reicht der Speicher nicht."_s);
    }
    if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr))
        return damaged();
    return {image, {}};
}

double Lanczos3(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// The input pixels an output pixel is made of, and their weights (summing to 1).
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Output pixel i lies at input coordinate (i + 0.5) / scale + offset; beyond the picture's
// edge its last pixels are repeated.
std::vector<Taps> FilterTaps(int inSize, int outSize, double scale, double offset)
{
    const double stretch = std::min(scale, 1.0); // a shrink widens the kernel
    const double radius = 3.0 / stretch;
    std::vector<Taps> taps{size_t(outSize)};
    for (int i = 0; i < outSize; ++i) {
        const double centre = (i + 0.5) / scale + offset;
        const int from = int(std::floor(centre - radius)), to = int(std::ceil(centre + radius));
        Taps &t = taps[size_t(i)];
        t.first = std::clamp(from, 0, inSize - 1);
        const int last = std::clamp(to, 0, inSize - 1);
        std::vector<double> w(size_t(last - t.first + 1), 0.0);
        double sum = 0.0;
        for (int j = from; j <= to; ++j) {
            const double weight = Lanczos3((j + 0.5 - centre) * stretch);
            w[size_t(std::clamp(j, 0, inSize - 1) - t.first)] += weight;
            sum += weight;
        }
        for (const double weight : w)
            t.weights.push_back(float(weight / sum));
    }
    return taps;
}

// Resamples the premultiplied picture's colour to outWidth x outHeight; the alpha is already in
// the colour, so what is transparent comes out black.
QImage Resample(const QImage &premultiplied, int outWidth, int outHeight, double scaleX, double scaleY, double offsetX,
                double offsetY)
{
    const int w = premultiplied.width(), h = premultiplied.height();
    const std::vector<Taps> across = FilterTaps(w, outWidth, scaleX, offsetX);
    const std::vector<Taps> down = FilterTaps(h, outHeight, scaleY, offsetY);
    // Only the input rows some output row needs are filtered across.
    const int firstRow = down.front().first;
    const int lastRow = down.back().first + int(down.back().weights.size()) - 1;
    std::vector<float> rows(size_t(lastRow - firstRow + 1) * size_t(outWidth) * 3);
    for (int y = firstRow; y <= lastRow; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        float *out = rows.data() + size_t(y - firstRow) * size_t(outWidth) * 3;
        for (int x = 0; x < outWidth; ++x) {
            const Taps &t = across[size_t(x)];
            float r = 0, g = 0, b = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const QRgb c = line[t.first + int(k)];
                r += t.weights[k] * float(qRed(c));
                g += t.weights[k] * float(qGreen(c));
                b += t.weights[k] * float(qBlue(c));
            }
            out[3 * x] = r, out[3 * x + 1] = g, out[3 * x + 2] = b;
        }
    }
    const auto channel = [](float v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
    QImage result(outWidth, outHeight, QImage::Format_RGB32);
    for (int y = 0; y < outHeight; ++y) {
        const Taps &t = down[size_t(y)];
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < outWidth; ++x) {
            float r = 0, g = 0, b = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float *in = rows.data() + (size_t(t.first - firstRow) + k) * size_t(outWidth) * 3 + 3 * size_t(x);
                r += t.weights[k] * in[0];
                g += t.weights[k] * in[1];
                b += t.weights[k] * in[2];
            }
            line[x] = qRgb(channel(r), channel(g), channel(b));
        }
    }
    return result;
}

struct LiqDeleter {
    void operator()(liq_attr *p) const { liq_attr_destroy(p); }
    void operator()(liq_image *p) const { liq_image_destroy(p); }
    void operator()(liq_result *p) const { liq_result_destroy(p); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

} // namespace

PictureRead ReadPicture(QIODevice *device)
{
    InstallWarningCollector();
    const QByteArray bytes = ReadAtMost(device, kMaxPictureFileBytes + 1);
    if (bytes.size() > kMaxPictureFileBytes)
        return Refused(u"Die Datei ist größer als %1 MB."_s.arg(kMaxPictureFileBytes >> 20));
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return ReadPng(bytes);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Qt's readers tell of damage only as warnings while they read.
    QStringList warnings;
    readerWarnings = &warnings;
    const auto stopCollecting = qScopeGuard([] { readerWarnings = nullptr; });
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true); // a photo's orientation as its camera meant it
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return Refused(u"Das Bildformat ist unbekannt."_s);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (size.isEmpty())
            return Refused(u"Das Bild hat keine Punkte."_s);
        if (const QString tooBig = TooBig(size.width(), size.height()); !tooBig.isEmpty())
            return Refused(tooBig);
    }
    if ((format == "jpeg" || format == "jpg") && JpegScans(bytes) > kMaxJpegScans)
        return Refused(u"Das JPEG-Bild hat mehr als %1 Durchgänge; so viele macht keine Kamera und kein "
                       u"Bildprogramm."_s.arg(kMaxJpegScans));
    const QImage image = reader.read();
    if (image.isNull()) {
        const QString why = warnings.isEmpty() ? reader.errorString() : warnings.constLast();
        return Refused(u"Das Bild ist beschädigt oder kann nicht gelesen werden (Meldung von Qt: „%1“)."_s.arg(why));
    }
    for (const QString &warning : std::as_const(warnings)) {
        if (MeansDamage(warning))
            return Refused(u"Das Bild ist beschädigt oder unvollständig (Meldung von Qt: „%1“)."_s.arg(warning));
    }
    if (const QString tooBig = TooBig(image.width(), image.height()); !tooBig.isEmpty())
        return Refused(tooBig);
    return {image, {}};
}

PictureRead ReadPicture(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Refused(u"Die Datei gibt es nicht."_s);
    if (!info.isFile())
        return Refused(u"Das ist keine gewöhnliche Datei."_s);
    if (info.size() > kMaxPictureFileBytes)
        return Refused(u"Die Datei ist mit %1 MB zu groß (höchstens %2 MB)."_s.arg(info.size() >> 20).arg(
            kMaxPictureFileBytes >> 20));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refused(u"Die Datei kann nicht gelesen werden: %1."_s.arg(FileErrorText(file)));
    PictureRead read = ReadPicture(&file);
    // A medium that fails mid-read leaves a picture cut short: the system's reason is the one to tell.
    if (read.image.isNull() && file.error() != QFileDevice::NoError)
        read.error = u"Die Datei kann nicht gelesen werden: %1."_s.arg(FileErrorText(file));
    return read;
}

QImage ScaleToScreen(const QImage &picture, Framing framing)
{
    const QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = premultiplied.width(), h = premultiplied.height();
    if (w == kScreenWidth && h == kScreenHeight) // already the size: every pixel kept
        return premultiplied.convertToFormat(QImage::Format_RGB32);
    const double sx = double(kScreenWidth) / w, sy = double(kScreenHeight) / h;
    if (framing == Framing::Fill) {
        const double s = std::max(sx, sy);
        return Resample(premultiplied, kScreenWidth, kScreenHeight, s, s, (w - kScreenWidth / s) / 2,
                        (h - kScreenHeight / s) / 2);
    }
    const double s = std::min(sx, sy);
    const int fitWidth = std::clamp(int(std::lround(w * s)), 1, kScreenWidth);
    const int fitHeight = std::clamp(int(std::lround(h * s)), 1, kScreenHeight);
    const QImage fitted = Resample(premultiplied, fitWidth, fitHeight, double(fitWidth) / w, double(fitHeight) / h, 0, 0);
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    screen.fill(Qt::black);
    const int left = (kScreenWidth - fitWidth) / 2, top = (kScreenHeight - fitHeight) / 2;
    for (int y = 0; y < fitHeight; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(fitted.constScanLine(y)), fitWidth,
                    reinterpret_cast<QRgb *>(screen.scanLine(top + y)) + left);
    return screen;
}

IndexedPicture ReduceForScreen(const QImage &screen)
{
    const QImage rgba = screen.convertToFormat(QImage::Format_RGBA8888);
    std::unordered_set<QRgb> colours;
    for (int y = 0; y < rgba.height() && colours.size() <= kMaxPaletteColours; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgba.constScanLine(y));
        colours.insert(line, line + rgba.width());
    }
    if (colours.size() <= kMaxPaletteColours)
        return ReduceToPalette(screen);

    IndexedPicture picture;
    LiqPtr<liq_attr> attr(liq_attr_create());
    if (!attr)
        return picture;
    liq_set_max_colors(attr.get(), kMaxPaletteColours);
    liq_set_speed(attr.get(), 3); // a little finer than pngquant's default of 4, as quick at 320 x 240
    LiqPtr<liq_image> image(liq_image_create_rgba(attr.get(), rgba.constBits(), rgba.width(), rgba.height(), 0));
    liq_result *raw = nullptr;
    if (!image || liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK)
        return picture;
    LiqPtr<liq_result> result(raw);
    // Floyd-Steinberg at half strength: on screenshots as close to the picture as full strength
    // (closer, by PSNR and SSIM) with less noise, so the files pack 3 % smaller.
    liq_set_dithering_level(result.get(), 0.5f);
    picture.width = rgba.width();
    picture.height = rgba.height();
    picture.indices.resize(size_t(picture.width) * size_t(picture.height));
    if (liq_write_remapped_image(result.get(), image.get(), picture.indices.data(), picture.indices.size()) != LIQ_OK)
        return {};
    const liq_palette *palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i)
        picture.palette.push_back(qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b));
    return picture;
}

QByteArray MakeScreenshot(const QImage &picture, Framing framing)
{
    const IndexedPicture reduced = ReduceForScreen(ScaleToScreen(picture, framing));
    if (reduced.palette.empty())
        return {};
    return EncodePng(reduced, PngEffort::Smallest);
}

double PeakSignalToNoise(const QImage &a, const QImage &b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += double(d) * d;
        }
    const double mse = squares / (3.0 * a.width() * a.height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}
