// The skin's pictures for the web archive: the review page without its labels, the buttons a
// web page has, the badges and the fallback picture, each at 1x and at 2x.

#include "PaletteFiles.h"
#include "Pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Keeps only the palette entries the pixels use, in their order: every web archive copies the file.
void DropUnusedColours(IndexedPicture &picture)
{
    // -1 marks a palette entry no pixel uses. The first pass marks used entries and the second
    // numbers them in palette order. Example: five entries with pixels using 1 and 3 give newIndex
    // {-1, 0, -1, 1, -1} and a two-colour palette.
    std::vector<int> newIndex(picture.palette.size(), -1);
    for (const uchar index : picture.indices)
        newIndex[index] = 0;
    std::vector<QRgb> used;
    for (size_t i = 0; i < picture.palette.size(); ++i) {
        if (newIndex[i] >= 0) {
            newIndex[i] = int(used.size());
            used.push_back(picture.palette[i]);
        }
    }
    for (uchar &index : picture.indices)
        index = uchar(newIndex[index]);
    picture.palette = used;
}

bool FitsInPalette(const QImage &image)
{
    // Alpha is forced opaque so colours differing only in alpha count once, and the scan stops as
    // soon as the count passes kMaxPaletteColours.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            colours.insert(line[x] | 0xff000000u);
            if (colours.size() > kMaxPaletteColours)
                return false;
        }
    }
    return true;
}

QByteArray EncodeTrueColour(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // zlib's strongest setting
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    rgb.setDevicePixelRatio(1);
    // An empty array signals that writing failed.
    return writer.write(rgb) ? bytes : QByteArray();
}

} // namespace

std::vector<WebPicture> DrawWebPictures(qreal scale)
{
    // The web version of the page, without its labels; the badges below cut their backgrounds from
    // this same picture so they match it exactly.
    const QImage page = DrawReviewPage(PageUse::Web, scale);
    return {
        {u"seite"_s, page, u"Backgrnd"_s},
        {u"pfeil-links"_s, DrawArrowButton(ArrowDirection::Left, scale), u"TastePfeilL"_s},
        {u"pfeil-rechts"_s, DrawArrowButton(ArrowDirection::Right, scale), u"TastePfeilR"_s},
        {u"suchen"_s, DrawFaceButton(u"Suchen"_s, Lamp::Dark, scale), u"TasteSuchenS"_s},
        {u"tipps"_s, DrawFaceButton(u"Tipps"_s, Lamp::None, scale), u"TasteTips"_s},
        {u"tabelle"_s, DrawFaceButton(u"Tabelle"_s, Lamp::None, scale), u"TasteTabelle"_s},
        {u"info"_s, DrawFaceButton(u"Info"_s, Lamp::None, scale), u"TasteInfo"_s},
        {u"gold"_s, DrawAwardBadge(page, AwardMetal::Gold), u"ImageGoldaward"_s},
        {u"platin"_s, DrawAwardBadge(page, AwardMetal::Platinum), u"ImagePlatinaward"_s},
        {u"zusatzcd"_s, DrawExtraCdBadge(page), u"ImageZusatzcd"_s},
        {u"ersatzbild"_s, DrawFallbackPicture(scale), u"spdexpic"_s},
    };
}

QByteArray EncodeWebPicture(const QImage &image, const std::vector<QRgb> &counterpartPalette)
{
    if (!counterpartPalette.empty()) {
        IndexedPicture indexed = ApplyPalette(image, counterpartPalette);
        // The counterpart's palette can hold colours this picture never uses; those are dropped
        // before encoding, along with their indices.
        DropUnusedColours(indexed);
        return EncodePng(indexed, PngEffort::Smallest);
    }
    // The picture is reduced to a palette of its own only when it has at most kMaxPaletteColours
    // distinct opaque colours; anything more falls through to true colour.
    if (FitsInPalette(image))
        return EncodePng(ReduceToPalette(image), PngEffort::Smallest);
    return EncodeTrueColour(image);
}
