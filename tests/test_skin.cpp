/*
 * Checks the skin's picture files against the layout the renderer uses: file headers, sizes from
 * PageLayout, the 2x and 3x redraws, and the exact colours and plain regions of the review page.
 * Pixel checks go through ExpectPixels, which walks a box and compares each pixel with a function
 * from position to colour; EmptyBlock and Plain build such functions. Colours are compared with
 * alpha forced opaque and reported as six-digit hex strings, and each picture is located through
 * the SkinPictures paths.
 */
#include "PageLabels.h"
#include "PageLayout.h"
#include "ScreenScale.h"
#include "SkinPictures.h"
#include "TImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QRect>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The page's palette must hold these exact colours, and several boxes must be filled with them.
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb TitleGrey = qRgb(156, 156, 156);
constexpr QRgb Red = qRgb(255, 0, 0);

namespace layout = PageLayout;

// Yields a null image if the file cannot be read or decoded.
QImage Load(QStringView path)
{
    return QImage(path.toString());
}

// Reads size bytes from at, least significant first: the loop starts at the highest byte and
// shifts it up, so bytes 36 00 00 00 give 54.
quint32 LittleEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uchar(bytes.at(at + i));
    return value;
}

std::string Hex(QRgb colour)
{
    // Drops alpha and zero-pads to six hex digits, so qRgb(255, 0, 0) prints as "#ff0000".
    return u"#%1"_s.arg(uint(colour & 0xffffffu), 6, 16, QChar(u'0')).toStdString();
}

// Checks every pixel of `box`; `expected` says what each one must be. Stops at the first miss.
template <typename Expected>
void ExpectPixels(const QImage &image, const QRect &box, Expected expected, const char *what)
{
    // Bounds are inclusive because QRect's right() and bottom() are the last pixel inside.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb want = expected(x, y);
            // Forcing alpha opaque means the expected colour must also be opaque, which qRgb
            // values are.
            const QRgb got = image.pixel(x, y) | 0xff000000u;
            if (got != want) {
                ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << Hex(got)
                              << " instead of " << Hex(want);
                return;
            }
        }
    }
}

// An empty block: black outermost ring, white inside.
auto EmptyBlock(const QRect &block)
{
    return [block](int x, int y) {
        // Only the outermost pixels of the block are black.
        const bool ring = x == block.left() || x == block.right() || y == block.top() || y == block.bottom();
        return ring ? Black : White;
    };
}

auto Plain(QRgb colour)
{
    return [colour](int, int) { return colour; };
}

} // namespace

TEST(SkinPictures, EachIsAnEightBitPaletteBmpOfItsSize)
{
    struct Case {
        QStringView path;
        QSize size;
    };
    using namespace SkinPictures;
    const QSize face = layout::FacePicture;
    const Case cases[] = {
        {Background, layout::MainWindow}, {TableBackground, layout::MainWindow},
        {ArrowLeftButton, layout::ArrowPicture}, {ArrowRightButton, layout::ArrowPicture},
        {SearchButton, face}, {SearchButtonLit, face}, {TipsButton, face}, {QuitButton, face},
        {InfoButton, face}, {MainViewButton, face}, {TableButton, face}, {ImportExportButton, face},
        {MinimiseButton, layout::MinimisePicture},
        {GoldAwardBadge, layout::AwardPicture}, {PlatinumAwardBadge, layout::AwardPicture},
        {ExtraCdBadge, layout::ExtraCdPicture},
        {TipsBackground, layout::TipsWindow}, {TipsCloseButton, face},
        {NoScreenshot, layout::FallbackPicture},
    };
    // The case list must cover every entry of SkinPictures::All, so a new picture fails here until
    // it is added.
    ASSERT_EQ(std::size(cases), SkinPictures::All.size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toString().toStdString());
        QFile file(c.path.toString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // 54 bytes cover the 14-byte file header plus the 40-byte info header that the offsets
        // below read: file size at 2, header size at 14, bit count at 28, compression at 30 and
        // colours used at 46.
        ASSERT_GE(bytes.size(), 54);
        EXPECT_TRUE(bytes.startsWith("BM"));
        EXPECT_EQ(LittleEndian(bytes, 2, 4), quint32(bytes.size()));
        EXPECT_EQ(LittleEndian(bytes, 14, 4), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(LittleEndian(bytes, 28, 2), 8u) << "biBitCount";
        EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u) << "uncompressed";
        EXPECT_LE(LittleEndian(bytes, 46, 4), 256u) << "palette entries";

        const QImage image = QImage::fromData(bytes, "BMP");
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);

        // On a window it is read by the program's own reader, into the screen's format.
        TImage onWindow(nullptr, u"Bild"_s, {});
        onWindow.SetPictureFile(c.path.toString());
        EXPECT_EQ(onWindow.Picture(), image.convertToFormat(QImage::Format_RGB32));
    }
}

// Screens of more pixels get the skin drawn again at 2x and 3x: 8-bit palette PNGs of exactly
// that many pixels, showing what the 1x picture shows (averaged down, they come close to it).
TEST(SkinPictures, EachButTheFallbackIsDrawnAgainAtTwiceAndThreeTimesThePixels)
{
    for (const QStringView path : SkinPictures::All) {
        const QImage plain = Load(path).convertToFormat(QImage::Format_RGB32);
        for (const int scale : {2, 3}) {
            const QString art = ScreenScale::ArtPathFor(path, scale);
            SCOPED_TRACE(art.toStdString());
            // The fallback picture must have no 2x or 3x file.
            if (path == SkinPictures::NoScreenshot) {
                EXPECT_FALSE(QFile::exists(art)) << "enlarged as screenshots are";
                continue;
            }
            QFile file(art);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ASSERT_GE(bytes.size(), 26);
            // A PNG's bit depth and colour type sit at bytes 24 and 25: 8 signature bytes, 8 bytes
            // of IHDR length and type, then 4 bytes each of width and height.
            EXPECT_EQ(bytes.at(24), 8) << "bit depth";
            EXPECT_EQ(bytes.at(25), 3) << "colour type: palette";
            const QImage drawn = QImage::fromData(bytes, "PNG");
            ASSERT_EQ(drawn.size(), plain.size() * scale);
            // The large picture is smoothly scaled back to 1x size and compared with the original
            // pixel by pixel.
            const QImage averaged = drawn.convertToFormat(QImage::Format_RGB32)
                                        .scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            qint64 difference = 0;
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x) {
                    const QRgb a = plain.pixel(x, y), b = averaged.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                        + std::abs(qBlue(a) - qBlue(b));
                }
            // The mean absolute difference per channel must stay below 6 out of 255; for a 320x240
            // picture the summed difference must stay under 6 × 3 × 76,800 = 1,382,400.
            EXPECT_LT(double(difference) / (3.0 * plain.width() * plain.height()), 6.0);
        }
    }
}

TEST(SkinReviewPage, ValueBoxesHaveTheColoursTheRendererExpects)
{
    const QImage page = Load(SkinPictures::Background);
    ASSERT_FALSE(page.isNull());

    // The title band and every fact and hardware value box must be filled with one plain colour.
    ExpectPixels(page, layout::TitleBox, Plain(TitleGrey), "title band");
    for (int k = 0; k < layout::FactCount; ++k)
        ExpectPixels(page, layout::FactValue(k), Plain(White), "fact box");
    for (int k = 0; k < layout::HardwareCount; ++k)
        ExpectPixels(page, layout::HardwareValue(k), Plain(White), "hardware box");

    for (int i = 0; i < layout::RatingCount; ++i) {
        SCOPED_TRACE(i);
        // The strip must be white except where a rating block's black ring lies inside it.
        ExpectPixels(page, layout::RatingStrip(i), [i](int x, int y) {
            // The strip is white but for the ring of whichever block the pixel lies in.
            for (int r = 1; r <= layout::RatingBlockCount; ++r)
                if (const QRect block = layout::RatingBlock(i, r); block.contains(x, y))
                    return EmptyBlock(block)(x, y);
            return White;
        }, "rating strip");
        for (int r = 1; r <= layout::RatingBlockCount; ++r)
            ExpectPixels(page, layout::RatingBlock(i, r), EmptyBlock(layout::RatingBlock(i, r)), "rating block");
    }
    for (int r = 1; r <= layout::OverallBlockCount; ++r)
        ExpectPixels(page, layout::OverallBlock(r), EmptyBlock(layout::OverallBlock(r)), "overall block");

    const QRect number = layout::OverallNumber;
    ExpectPixels(page, number, Plain(Red), "overall number box");
    // The disc shows beyond each side of the box.
    const QPoint middle = number.center() + QPoint(1, 1);
    for (const QPoint p : {QPoint(number.left() - 4, middle.y()), QPoint(number.right() + 4, middle.y()),
                           QPoint(middle.x(), number.top() - 4), QPoint(middle.x(), number.bottom() + 4)})
        ExpectPixels(page, QRect(p, QSize(1, 1)), Plain(Red), "red disc");
}

// The page's labels come from the one list the web archive sets as text too: each is drawn in
// its box and its colour, and no box reaches into a box the renderer paints values in.
TEST(SkinReviewPage, LabelsAreDrawnFromTheirListBesideTheValues)
{
    using Kind = PageLabelKind;
    const struct {
        Kind kind;
        int index;
        QString text;
    } expected[] = {
        {Kind::Fact, 0, u"Hersteller:"_s}, {Kind::Fact, 1, u"Testversion:"_s}, {Kind::Fact, 2, u"Betriebssystem:"_s},
        {Kind::Fact, 3, u"Sprache:"_s}, {Kind::Fact, 4, u"Multi-Player:"_s}, {Kind::Fact, 5, u"3D-Karten:"_s},
        {Kind::Hardware, 0, u"Hardware, Minimum:"_s}, {Kind::Hardware, 1, u"Hardware, Empfehlung:"_s},
        {Kind::Heading, 0, u"Wertung"_s},
        {Kind::Rating, 0, u"Grafik:"_s}, {Kind::Rating, 1, u"Sound:"_s}, {Kind::Rating, 2, u"Einstieg:"_s},
        {Kind::Rating, 3, u"Komplexität:"_s}, {Kind::Rating, 4, u"Steuerung:"_s},
        {Kind::Rating, 5, u"Multi-Player:"_s},
        {Kind::Overall, 0, u"Spielspaß:"_s},
    };
    // Every box the renderer paints values into; the overall blocks are merged into one rectangle
    // from the first to the last.
    std::vector<QRect> values = {layout::TitleBox, layout::OverallNumber,
                                 layout::OverallBlock(1).united(layout::OverallBlock(layout::OverallBlockCount))};
    for (int k = 0; k < layout::FactCount; ++k)
        values.push_back(layout::FactValue(k));
    for (int k = 0; k < layout::HardwareCount; ++k)
        values.push_back(layout::HardwareValue(k));
    for (int i = 0; i < layout::RatingCount; ++i)
        values.push_back(layout::RatingStrip(i));

    const QImage page = Load(SkinPictures::Background);
    const std::vector<PageLabel> &labels = ReviewPageLabels();
    // Labels must come in exactly this order, each with its kind and index.
    ASSERT_EQ(labels.size(), std::size(expected));
    for (size_t i = 0; i < labels.size(); ++i) {
        const PageLabel &label = labels[i];
        SCOPED_TRACE(label.text.toStdString());
        EXPECT_EQ(label.text, expected[i].text);
        EXPECT_EQ(label.kind, expected[i].kind);
        EXPECT_EQ(label.index, expected[i].index);
        for (const QRect &value : values)
            EXPECT_FALSE(label.box.intersects(value));
        // At least one pixel inside the label's box must have the label's colour.
        bool inItsColour = false;
        for (int y = label.box.top(); y <= label.box.bottom(); ++y)
            for (int x = label.box.left(); x <= label.box.right(); ++x)
                inItsColour |= (page.pixel(x, y) | 0xff000000u) == (label.colour | 0xff000000u);
        EXPECT_TRUE(inItsColour) << Hex(label.colour) << " is nowhere in its box";
    }
}

TEST(SkinPictures, BadgesMatchThePageAroundTheirShape)
{
    const QImage page = Load(SkinPictures::Background);
    const struct {
        QStringView path;
        QPoint at;
    } badges[] = {
        {SkinPictures::GoldAwardBadge, layout::AwardBadge.topLeft()},
        {SkinPictures::PlatinumAwardBadge, layout::AwardBadge.topLeft()},
        {SkinPictures::ExtraCdBadge, layout::ExtraCdBadge.topLeft()},
    };
    for (const auto &badge : badges) {
        SCOPED_TRACE(badge.path.toString().toStdString());
        const QImage image = Load(badge.path);
        ASSERT_FALSE(image.isNull());
        const QRect inner = image.rect();
        // Each badge's four corners must equal the page at the badge's position, while its centre
        // differs.
        for (const QPoint corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
            EXPECT_EQ(Hex(image.pixel(corner)), Hex(page.pixel(badge.at + corner)));
        const QPoint centre = inner.center();
        EXPECT_NE(Hex(image.pixel(centre)), Hex(page.pixel(badge.at + centre))) << "the badge itself is drawn";
    }
}

TEST(SkinPictures, LitSearchLampDiffersFromTheDarkOneOnlyAtTheLamp)
{
    const QImage dark = Load(SkinPictures::SearchButton);
    const QImage lit = Load(SkinPictures::SearchButtonLit);
    ASSERT_EQ(dark.size(), lit.size());
    // Grows into the bounding box of every pixel that differs between the two pictures.
    QRect changed;
    bool litHasRed = false;
    bool darkHasRed = false;
    for (int y = 0; y < dark.height(); ++y) {
        for (int x = 0; x < dark.width(); ++x) {
            const QRgb a = dark.pixel(x, y);
            const QRgb b = lit.pixel(x, y);
            if (a != b)
                changed |= QRect(x, y, 1, 1);
            // Strong red is red above 200 with green and blue below 60; only the lit picture may
            // contain it.
            litHasRed |= qRed(b) > 200 && qGreen(b) < 60 && qBlue(b) < 60;
            darkHasRed |= qRed(a) > 200 && qGreen(a) < 60 && qBlue(a) < 60;
        }
    }
    EXPECT_FALSE(changed.isEmpty());
    // The changed area must fit inside 20 by 20 pixels.
    EXPECT_LE(changed.width(), 20);
    EXPECT_LE(changed.height(), 20);
    EXPECT_TRUE(litHasRed);
    EXPECT_FALSE(darkHasRed);
}

// The copy on the CD sits beside the built program and must be the very picture compiled in.
TEST(SkinPictures, CdCarriesTheSameFallbackPicture)
{
    // SPIELDEX_CD_DIR is a compile-time path; the CD's file must match the compiled-in one byte
    // for byte.
    const QString onCd = QStringLiteral(SPIELDEX_CD_DIR "/spdexpic.bmp");
    QFile cdFile(onCd);
    QFile compiledIn(SkinPictures::NoScreenshot.toString());
    ASSERT_TRUE(cdFile.open(QIODevice::ReadOnly)) << onCd.toStdString();
    ASSERT_TRUE(compiledIn.open(QIODevice::ReadOnly));
    const QByteArray bytes = cdFile.readAll();
    EXPECT_TRUE(bytes == compiledIn.readAll()) << "the CD's spdexpic.bmp is not the skin's";

    const QImage image = QImage::fromData(bytes, "BMP");
    ASSERT_EQ(image.size(), layout::FallbackPicture);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    QSet<QRgb> colours;
    // Every fourth pixel in both directions is sampled, and more than 8 distinct colours must turn
    // up.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the artwork is more than a blank panel";
}

TEST(SkinPictures, PlainWherePaintedOver)
{
    const QImage fallback = Load(SkinPictures::NoScreenshot);
    const QRect marker = layout::FallbackMarker;
    // The marker box must be one colour throughout, the colour of its top-left pixel.
    ExpectPixels(fallback, marker, Plain(fallback.pixel(marker.topLeft()) | 0xff000000u), "marker corner");

    // The table view slides in from the left edge, showing only its first columns beside the review page.
    const QImage review = Load(SkinPictures::Background);
    const QImage table = Load(SkinPictures::TableBackground);
    // The folded part of the table background must equal the review page pixel for pixel at the
    // same coordinates.
    ExpectPixels(table, layout::TableBackgroundFolded, [&review](int x, int y) { return review.pixel(x, y) | 0xff000000u; },
                 "table view's left edge");
}

TEST(SkinPictures, ButtonCornersShowThePanelBeneathThem)
{
    using namespace SkinPictures;
    // TableButton and MainViewButton share the ViewButton place, each on its own background.
    const struct {
        QStringView button;
        QStringView background;
        QPoint at;
    } places[] = {
        {ArrowLeftButton, Background, layout::ArrowLeft.topLeft()},
        {ArrowRightButton, Background, layout::ArrowRight.topLeft()},
        {SearchButton, Background, layout::SearchButton.topLeft()},
        {TipsButton, Background, layout::TipsButton.topLeft()},
        {TableButton, Background, layout::ViewButton.topLeft()},
        {InfoButton, Background, layout::InfoButton.topLeft()},
        {QuitButton, Background, layout::QuitButton.topLeft()},
        {SearchButtonLit, TableBackground, layout::SearchButton.topLeft()},
        {MainViewButton, TableBackground, layout::ViewButton.topLeft()},
        {ImportExportButton, TableBackground, layout::ImportExportButton.topLeft()},
        {TipsCloseButton, TipsBackground, layout::TipsCloseButton.topLeft()},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.button.toString().toStdString());
        const QImage button = Load(place.button);
        const QImage background = Load(place.background);
        const QRect r = button.rect();
        // Each button's corners must equal the background beneath its placed position.
        for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            EXPECT_EQ(Hex(button.pixel(corner)), Hex(background.pixel(place.at + corner)));
    }
}

TEST(SkinReviewPage, PaletteCarriesTheRenderersColours)
{
    const QImage page = Load(SkinPictures::Background);
    const QList<QRgb> palette = page.colorTable();
    // The two green and orange colours beyond the constants must be in the palette too.
    for (const QRgb colour : {White, Black, TitleGrey, Red, qRgb(0, 192, 0), qRgb(255, 192, 0)})
        EXPECT_TRUE(palette.contains(colour)) << Hex(colour);
}
