/*
 * Turns an indexed picture into an 8-bit BMP or a palette PNG, and checks a written BMP by reading
 * it back. EncodeBmp writes the file header, the info header, BmpColourCount palette entries and
 * the padded rows from bottom to top. CheckBmp reads the header fields at the offsets that layout
 * gives, then decodes the bytes with Qt's BMP reader and compares each pixel with its palette
 * colour. EncodePng converts the palette to libpng's form once, runs WritePng once per set of
 * settings and keeps the smallest output; if any try fails, the whole call returns an empty array.
 */
#include "PaletteFiles.h"

#include <png.h>
#include <zlib.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// These two sizes give the field offsets CheckBmp reads: the info header starts at byte 14, so the
// width is at 18, the height at 22 and the colour count at 46.
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

// Appends the value's bytes in little-endian order, whatever the host's byte order, as BMP
// requires.
template <typename T>
void Put(QByteArray &bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// The caller must make sure that sizeof(T) bytes exist at `at`; CheckBmp first requires 54 bytes,
// and its last read ends at byte 50.
template <typename T>
T Get(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// Width 5 gives (8) & ~3 = 8; width 8 gives 11 & ~3 = 8, so it stays 8.
int RowStride(int width)
{
    return (width + 3) & ~3; // BMP rows are padded to four bytes
}

// A BMP header of 0 colours would mean 256, so an empty picture still gets one entry.
quint32 BmpColourCount(const IndexedPicture &picture)
{
    return quint32(std::clamp<size_t>(picture.palette.size(), 1, kMaxPaletteColours));
}

// libpng's write callback: the I/O pointer is the QByteArray that WritePng passed to
// png_set_write_fn, so every chunk lands in memory.
void AppendToArray(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void IgnoreFlush(png_structp) {}

// libpng reports errors by longjmp, so this frame holds only trivially destructible locals.
struct PngSettings {
    int level = -1;    // zlib's level; -1 leaves libpng's default
    int memLevel = 8;  // zlib's memory for matching; with level only
    int strategy = -1; // zlib's strategy; -1 leaves libpng's default
    int filters = -1;  // libpng's row filters; -1 leaves its default
};

// The picture's indices are read as height rows of width bytes each, so they must hold width ×
// height entries; only `colours` entries of `palette` go into the PLTE chunk.
bool WritePng(const IndexedPicture &picture, const png_color *palette, int colours, QByteArray *out,
              PngSettings settings)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The jump buffer is set only after both structs exist, so an error raised later by libpng
    // frees both of them here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendToArray, IgnoreFlush);
    // The memory level is applied only together with an explicit level; with the default level it
    // is ignored.
    if (settings.level >= 0) {
        png_set_compression_level(png, settings.level);
        png_set_compression_mem_level(png, settings.memLevel);
    }
    if (settings.strategy >= 0)
        png_set_compression_strategy(png, settings.strategy);
    if (settings.filters >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.indices.data() + size_t(y) * size_t(picture.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

QByteArray EncodeBmp(const IndexedPicture &picture)
{
    const int stride = RowStride(picture.width);
    const quint32 colours = BmpColourCount(picture);
    // With 256 colours, the pixels start at 14 + 40 + 1024 = 1078.
    const quint32 pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * colours;
    const quint32 pixelBytes = quint32(stride) * quint32(picture.height);

    QByteArray out;
    out.reserve(qsizetype(pixelOffset + pixelBytes));
    // BITMAPFILEHEADER
    out.append("BM", 2);
    // The whole file's length; CheckBmp compares this field with the size of the bytes.
    Put<quint32>(out, pixelOffset + pixelBytes);
    Put<quint32>(out, 0);
    Put<quint32>(out, pixelOffset);
    // BITMAPINFOHEADER; a positive height means the rows are stored bottom up
    Put<quint32>(out, kInfoHeaderSize);
    Put<qint32>(out, picture.width);
    Put<qint32>(out, picture.height);
    Put<quint16>(out, 1);
    Put<quint16>(out, 8);
    Put<quint32>(out, 0); // BI_RGB, no compression
    Put<quint32>(out, pixelBytes);
    Put<qint32>(out, 2835); // 72 dots per inch
    Put<qint32>(out, 2835);
    Put<quint32>(out, colours);
    Put<quint32>(out, 0);

    for (quint32 i = 0; i < colours; ++i) {
        // Entries beyond the picture's palette are written as black; this happens only for the
        // single entry an empty palette is given.
        const QRgb c = i < picture.palette.size() ? picture.palette[i] : 0;
        const char quad[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
        out.append(quad, 4);
    }
    // Each row is followed by stride − width zero bytes; a width of 5 gets 3 of them.
    const QByteArray padding(stride - picture.width, '\0');
    for (int y = picture.height - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char *>(picture.indices.data() + size_t(y) * size_t(picture.width)),
                   picture.width);
        out.append(padding);
    }
    return out;
}

QString CheckBmp(const QByteArray &bytes, const IndexedPicture &picture)
{
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || !bytes.startsWith("BM"))
        return u"no BMP signature"_s;
    if (Get<quint32>(bytes, 2) != quint32(bytes.size()))
        return u"file size field is wrong"_s;
    if (Get<quint32>(bytes, 14) != quint32(kInfoHeaderSize))
        return u"not a BITMAPINFOHEADER"_s;
    if (Get<qint32>(bytes, 18) != picture.width || Get<qint32>(bytes, 22) != picture.height)
        return u"size fields are wrong"_s;
    if (Get<quint16>(bytes, 28) != 8)
        return u"not 8 bits per pixel"_s;
    if (Get<quint32>(bytes, 30) != 0)
        return u"compressed"_s;
    // The colour count must equal the one EncodeBmp wrote, including the clamp to 1.
    if (Get<quint32>(bytes, 46) != BmpColourCount(picture))
        return u"palette size field is wrong"_s;

    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return u"Qt cannot read it: "_s + reader.errorString();
    if (decoded.format() != QImage::Format_Indexed8)
        return u"Qt does not read it as indexed"_s;
    // Each index must have a palette entry, otherwise the comparison below would read past the end
    // of the palette.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uchar index = picture.indices[size_t(y) * size_t(picture.width) + size_t(x)];
            if (index >= picture.palette.size())
                return u"pixel (%1, %2) has no palette colour"_s.arg(x).arg(y);
            const QRgb want = picture.palette[index];
            // Alpha is forced to opaque on both sides, so only red, green and blue are compared,
            // because this BMP stores no alpha.
            if ((decoded.pixel(x, y) | 0xff000000u) != (want | 0xff000000u))
                return u"pixel (%1, %2) reads back wrong"_s.arg(x).arg(y);
        }
    }
    return {};
}

QByteArray EncodePng(const IndexedPicture &picture, PngEffort effort)
{
    std::array<png_color, kMaxPaletteColours> palette{};
    const int colours = int(std::min<size_t>(picture.palette.size(), kMaxPaletteColours));
    for (int i = 0; i < colours; ++i) {
        const QRgb c = picture.palette[size_t(i)];
        palette[size_t(i)] = png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))};
    }
    // With Default there is a single try, using libpng's own settings.
    std::vector<PngSettings> tries = {{}};
    if (effort == PngEffort::Smallest)
        // Palette pictures pack best unfiltered, and mostly with a small match table (memory
        // level 5, measured on a thousand screenshots); filtering wins for some photographs.
        tries = {{9, 5, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE}, {9, 9, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE},
                 {9, 5, Z_FILTERED, PNG_ALL_FILTERS}};
    QByteArray smallest;
    for (const PngSettings &settings : tries) {
        QByteArray bytes;
        bytes.reserve(64 * 1024);
        if (!WritePng(picture, palette.data(), colours, &bytes, settings))
            return {};
        // Only a strictly smaller result replaces the kept one, so on a tie the earlier try wins
        // and the output stays the same from run to run.
        if (smallest.isEmpty() || bytes.size() < smallest.size())
            smallest = bytes;
    }
    return smallest;
}
