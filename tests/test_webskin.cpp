/*
 * Checks the web archive's skin pictures against the program's own. The folder must hold exactly a
 * 1x and a 2x file for each name, plus the icon. Each 1x file must be palette-indexed and match
 * the program's picture pixel for pixel, except inside the review page's gaps, and those gaps must
 * really differ. Each 2x file, averaged down, must match its 1x file. kCounterparts pairs the web
 * names with program pictures, and ReviewPageGaps supplies the rectangles that only the background
 * comparison ignores. Pictures are converted to RGB32 before any comparison, so indexed and
 * true-colour files compare by colour.
 */
#include "PageLabels.h"
#include "PageLayout.h"
#include "SkinColours.h"
#include "SkinPictures.h"
#include "WebPictures.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Each web picture beside the program's picture it must match at 1x.
struct Counterpart {
    QStringView web;
    QStringView program;
};
// The first test asserts that this table has as many entries as WebPictures::Names; it does not
// check their order.
const Counterpart kCounterparts[] = {
    {u"seite", SkinPictures::Background},
    {u"pfeil-links", SkinPictures::ArrowLeftButton},
    {u"pfeil-rechts", SkinPictures::ArrowRightButton},
    {u"suchen", SkinPictures::SearchButton},
    {u"tipps", SkinPictures::TipsButton},
    {u"tabelle", SkinPictures::TableButton},
    {u"info", SkinPictures::InfoButton},
    {u"gold", SkinPictures::GoldAwardBadge},
    {u"platin", SkinPictures::PlatinumAwardBadge},
    {u"zusatzcd", SkinPictures::ExtraCdBadge},
    {u"ersatzbild", SkinPictures::NoScreenshot},
};

// Where the web page differs from the program's: the labels it sets as text, and the quit
// button's shadow (the web page has no quit button).
std::vector<QRect> ReviewPageGaps()
{
    std::vector<QRect> gaps;
    for (const PageLabel &label : ReviewPageLabels())
        gaps.push_back(label.box);
    // Grows the quit button by 3 pixels to the right and down, so the gap also covers its shadow.
    // For example, a box from (10, 10) to (40, 30) becomes (10, 10) to (43, 33).
    gaps.push_back(PageLayout::QuitButton.adjusted(0, 0, 3, 3));
    return gaps;
}

bool InAny(const std::vector<QRect> &boxes, int x, int y)
{
    // Returns true if any box holds the point; an empty list always gives false, so pictures
    // without gaps are compared everywhere.
    return std::any_of(boxes.begin(), boxes.end(), [x, y](const QRect &box) { return box.contains(x, y); });
}

QImage Rgb(const QString &path)
{
    // The conversion makes pixel() return plain colours whatever format the file is stored in; a
    // file that cannot be read gives a null image.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

std::string Where(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

bool IsSkinColour(QRgb colour)
{
    using namespace SkinColour;
    const QRgb all[] = {Maroon, MaroonDeep, MaroonLight, Gold,  GoldLight, Paper, PaperTint,
                        PaperRule, PaperShadow, Panel, PanelLight, PanelDark, Ink, Cream};
    return std::find(std::begin(all), std::end(all), colour) != std::end(all);
}

int Channel(QRgb colour, int channel)
{
    // Channel 0 is red, 1 is green and any other value is blue; the callers only pass 0 to 2.
    return channel == 0 ? qRed(colour) : channel == 1 ? qGreen(colour) : qBlue(colour);
}

// Mean difference per channel between `image` and `other` (a function of x, y, channel).
template <typename Other>
double MeanDifference(const QImage &image, int width, int height, Other other)
{
    long long sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                sum += std::abs(Channel(image.pixel(x, y), channel) - other(x, y, channel));
    // Divides by the number of samples compared, three per pixel. For example, a 2 x 1 region with
    // a summed difference of 12 gives 12 / 6 = 2.0.
    return double(sum) / (3.0 * width * height);
}

} // namespace

TEST(WebSkinPictures, FolderHoldsEachPictureAtOneAndTwoTimes)
{
    QStringList expected;
    for (const QStringView name : WebPictures::Names)
        expected << WebPictures::Path(name).section(u'/', -1) << WebPictures::Path(name, 2).section(u'/', -1);
    expected << WebPictures::Icon.toString().section(u'/', -1);
    expected.sort();
    // Any extra or missing file in the folder fails this comparison.
    EXPECT_EQ(QDir(WebPictures::Folder.toString()).entryList(QDir::Files, QDir::Name), expected);
    // Comes after the EXPECT, so a folder mismatch is still reported before the table size stops
    // the test.
    ASSERT_EQ(std::size(kCounterparts), WebPictures::Names.size());
}

// The web page must stand pixel for pixel where the program draws; its 1x files keep a palette.
TEST(WebSkinPictures, OneTimesIsTheProgramsPictureButWhereTheWebPageSetsText)
{
    for (const Counterpart &c : kCounterparts) {
        SCOPED_TRACE(c.web.toString().toStdString());
        const QImage file(WebPictures::Path(c.web));
        ASSERT_FALSE(file.isNull());
        // Checked on the file as loaded, before the conversion below discards the palette.
        EXPECT_EQ(file.format(), QImage::Format_Indexed8);
        const QImage web = file.convertToFormat(QImage::Format_RGB32);
        const QImage program = Rgb(c.program.toString());
        ASSERT_EQ(web.size(), program.size());
        // Only the background has gaps; every other picture must match at every pixel.
        const std::vector<QRect> gaps = c.program == SkinPictures::Background ? ReviewPageGaps() : std::vector<QRect>{};
        int misses = 0;
        for (int y = 0; y < web.height(); ++y)
            for (int x = 0; x < web.width(); ++x)
                if (web.pixel(x, y) != program.pixel(x, y) && !InAny(gaps, x, y) && misses++ < 3)
                    ADD_FAILURE() << "differs at " << Where(x, y);
        EXPECT_EQ(misses, 0);
    }
}

TEST(WebSkinPictures, ReviewPageLacksEveryLabelAndTheQuitButtonsShadow)
{
    const QImage web = Rgb(WebPictures::Path(u"seite"));
    const QImage program = Rgb(SkinPictures::Background.toString());
    ASSERT_EQ(web.size(), program.size());
    const std::vector<QRect> gaps = ReviewPageGaps();
    for (const QRect &gap : gaps) {
        bool differs = false;
        // QRect::bottom() and right() are inclusive, hence <=. The scan stops at the first
        // differing pixel; a gap that is identical throughout means its label or shadow is still
        // in the web picture.
        for (int y = gap.top(); y <= gap.bottom() && !differs; ++y)
            for (int x = gap.left(); x <= gap.right() && !differs; ++x)
                differs = web.pixel(x, y) != program.pixel(x, y);
        EXPECT_TRUE(differs) << "still drawn at " << Where(gap.x(), gap.y());
    }
}

// Twice the pixels, the same geometry: averaged down, the 2x picture is nearer the 1x one than
// the 1x one is to itself moved by a pixel, and a flat area of a skin colour is that very colour.
TEST(WebSkinPictures, TwoTimesIsTheSamePictureAtTwiceThePixels)
{
    for (const QStringView name : WebPictures::Names) {
        SCOPED_TRACE(name.toString().toStdString());
        const QImage one = Rgb(WebPictures::Path(name));
        const QImage two = Rgb(WebPictures::Path(name, 2));
        ASSERT_FALSE(one.isNull());
        ASSERT_EQ(two.size(), one.size() * 2);
        const int w = one.width();
        const int h = one.height();

        const double scaledDown = MeanDifference(one, w, h, [&two](int x, int y, int channel) {
            // Starting at 2 makes the integer division by 4 round to nearest. For example, 10, 11,
            // 11 and 11 sum to 43, plus 2 is 45, and 45 / 4 gives 11 for a true mean of 10.75.
            int sum = 2;
            for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                sum += Channel(two.pixel(2 * x + p.x(), 2 * y + p.y()), channel);
            return sum / 4;
        });
        // The baseline is the smaller of the one-pixel shifts right and down, each measured only
        // where the shifted pixel exists; the averaged 2x picture must stay under half of it.
        const double moved = std::min(
            MeanDifference(one, w - 1, h, [&one](int x, int y, int c) { return Channel(one.pixel(x + 1, y), c); }),
            MeanDifference(one, w, h - 1, [&one](int x, int y, int c) { return Channel(one.pixel(x, y + 1), c); }));
        EXPECT_LT(scaledDown, moved / 2) << "mean difference per channel, scaled down";

        int flatMisses = 0;
        // Skips the border rows and columns so the 3 x 3 neighbourhood stays inside the picture.
        for (int y = 1; y + 1 < h; ++y) {
            for (int x = 1; x + 1 < w; ++x) {
                const QRgb want = one.pixel(x, y);
                // A pixel counts as flat only if it is a skin colour and all eight neighbours
                // share it exactly; only then must its four 2x pixels equal it.
                bool flat = IsSkinColour(want);
                for (int dy = -1; dy <= 1 && flat; ++dy)
                    for (int dx = -1; dx <= 1 && flat; ++dx)
                        flat = one.pixel(x + dx, y + dy) == want;
                // d walks the 2 x 2 block: d % 2 is the x offset and d / 2 the y offset, so d = 3
                // checks (2x+1, 2y+1).
                for (int d = 0; d < 4 && flat; ++d)
                    if (two.pixel(2 * x + d % 2, 2 * y + d / 2) != want && flatMisses++ < 3)
                        ADD_FAILURE() << "flat area differs at " << Where(x, y);
            }
        }
        EXPECT_EQ(flatMisses, 0);
    }
}
