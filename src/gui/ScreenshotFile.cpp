/*
 * Decodes a screenshot PNG into an 8-bit indexed QImage, and turns outcome codes into marker
 * colours and German words. DecodeScreenshot checks the signature itself, then sets up libpng with
 * RecordError as its error handler. Decode holds the setjmp that such an error jumps back to; it
 * checks the header and reads rows straight into the bitmap's scan lines. The palette travels out
 * in a plain struct and becomes the colour table only after libpng is destroyed. lastError is per
 * thread and is cleared once the signature matches.
 */
#include "ScreenshotFile.h"

#include "PageLayout.h"

#include <QImage>
#include <QList>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace {

constexpr int kWidth = PageLayout::Screenshot.width();
constexpr int kHeight = PageLayout::Screenshot.height();
constexpr int kMaxColours = 256;
constexpr png_byte kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// The palette as read, kept in plain data so it may be filled inside the libpng frame.
struct Palette {
    QRgb colours[kMaxColours];
    int count;
};

void IgnoreWarning(png_structp, png_const_charp)
{
}

// libpng's own text for the last damaged file of this thread, kept instead of printed.
thread_local char lastError[160] = {};

[[noreturn]] void RecordError(png_structp png, png_const_charp message)
{
    // Messages longer than the buffer are cut to 159 characters; a null message is recorded as
    // empty.
    std::snprintf(lastError, sizeof lastError, "%s", message ? message : "");
    // Jumps back to the setjmp in Decode, which then returns ssDamaged.
    png_longjmp(png, 1);
}

// Only trivially destructible data lives in this frame, so libpng's longjmp back to it
// skips no destructor; locals changed after setjmp are not read after the jump.
int Decode(png_structp png, png_infop info, FILE *file, png_bytep const *rows, Palette *palette)
{
    if (setjmp(png_jmpbuf(png)))
        return ssDamaged;
    png_init_io(png, file);
    // The caller has already read the signature, so libpng is told the stream starts past it.
    png_set_sig_bytes(png, sizeof kSignature);
    png_read_info(png, info);

    // Only 8-bit palette images pass, one byte per pixel as in the Indexed8 bitmap, so rows can be
    // read into it unconverted. Any other size or kind is ssWrongKind, not ssDamaged.
    if (png_get_image_width(png, info) != kWidth || png_get_image_height(png, info) != kHeight
        || png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE
        || png_get_filter_type(png, info) != PNG_FILTER_TYPE_BASE
        || png_get_compression_type(png, info) != PNG_COMPRESSION_TYPE_BASE
        || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return ssWrongKind;

    png_colorp entries = nullptr;
    int count = 0;
    // libpng already refuses these; checked again because the colour table has 256 places.
    if (png_get_PLTE(png, info, &entries, &count) != PNG_INFO_PLTE || count < 1 || count > kMaxColours)
        return ssDamaged;
    for (int i = 0; i < count; ++i)
        palette->colours[i] = qRgb(entries[i].red, entries[i].green, entries[i].blue);
    palette->count = count;

    // Rows land straight in the bitmap, so an error partway through leaves it partly overwritten.
    for (int y = 0; y < kHeight; ++y)
        png_read_row(png, rows[y], nullptr);
    png_read_end(png, nullptr);
    return ssShown;
}

} // namespace

int DecodeScreenshot(std::FILE *file, QImage &bitmap)
{
    png_byte signature[sizeof kSignature];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature
        || std::memcmp(signature, kSignature, sizeof signature) != 0)
        return ssNotPng;

    lastError[0] = '\0';
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RecordError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return ssNoDecoder;
    }

    // A bitmap that already has this size and format is reused instead of made anew.
    if (bitmap.size() != QSize(kWidth, kHeight) || bitmap.format() != QImage::Format_Indexed8)
        bitmap = QImage(kWidth, kHeight, QImage::Format_Indexed8);
    png_bytep rows[kHeight];
    for (int y = 0; y < kHeight; ++y)
        rows[y] = bitmap.scanLine(y);
    Palette palette;
    const int code = Decode(png, info, file, rows, &palette);
    // Destroyed for every result of Decode, before its code is looked at.
    png_destroy_read_struct(&png, &info, nullptr);
    if (code != ssShown)
        return code;

    // All 256 entries are filled, so every index byte has a colour: a 16-colour palette leaves 240
    // entries black.
    QList<QRgb> table(kMaxColours, qRgb(0, 0, 0)); // indices past the palette show black
    std::copy(palette.colours, palette.colours + palette.count, table.begin());
    bitmap.setColorTable(table);
    return ssShown;
}

QString ScreenshotDecodeError()
{
    return QString::fromUtf8(lastError);
}

QRgb MarkerColour(int code)
{
    switch (code) {
    case ssNoDecoder:
        return qRgb(165, 165, 165);
    case ssNoFile:
        return qRgb(206, 0, 41);
    case ssNotPng:
        return qRgb(255, 222, 107);
    case ssWrongKind:
        return qRgb(0, 148, 214);
    default:
        // ssDamaged and any code not listed above fall here.
        return qRgb(128, 0, 128);
    }
}

QString MarkerWords(int code)
{
    switch (code) {
    case ssNoDecoder: return QStringLiteral("das Bild kann nicht gelesen werden");
    case ssNoFile: return QStringLiteral("die Bilddatei fehlt");
    case ssNotPng: return QStringLiteral("die Bilddatei ist kein PNG-Bild");
    case ssWrongKind: return QStringLiteral("das Bild hat nicht 320 × 240 Punkte mit Palette");
    default: return QStringLiteral("die Bilddatei ist beschädigt");
    }
}

QString ScreenshotWords(int code, const QString &title)
{
    if (code == ssShown)
        return QStringLiteral("Bildschirmfoto: ") + title;
    // ssNoName has no marker, so no marker words follow.
    if (code == ssNoName)
        return QStringLiteral("Kein Bild vorhanden");
    return QStringLiteral("Kein Bild vorhanden: ") + MarkerWords(code);
}
