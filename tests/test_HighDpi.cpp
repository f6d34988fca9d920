// The window on a screen of more pixels than window pixels. HighDpi.* runs once per scale
// (ctest's highdpi.1.25, highdpi.1.5, highdpi.2 set QT_SCALE_FACTOR), and at 1 with the rest.
#include "MainWindowFixture.h"
#include "PageLayout.h"
#include "PageValues.h"
#include "ScreenScale.h"
#include "ScreenshotFile.h"
#include "Sharpness.h"
#include "TImage.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

namespace layout = PageLayout;

// Opens one game with ratings 83, 56 and 100 and a screenshot file that does not exist. It then
// keeps the device pixel ratio and a grab of the window in RGB32, so pixels compare directly as
// QRgb.
class HighDpi : public ::testing::Test, public MainWindowFixture {
protected:
    void SetUp() override
    {
        Open({Game(u"Sternenwacht"_s, {{u"WERTUNG", FieldValue(qint64(83))},
                                       {u"GRAFIK", FieldValue(qint64(56))},
                                       {u"SOUND", FieldValue(qint64(100))},
                                       {u"HERSTELLER", FieldValue(u"Nordlicht Software"_s)},
                                       {u"TESTVER", FieldValue(u"Verkaufsversion"_s)},
                                       {u"HARDWAREM", FieldValue(u"Pentium 133, 16 MB RAM"_s)},
                                       {u"EXTRAS", FieldValue(u"GA"_s)},
                                       {u"BILDNAME", FieldValue(u"fehlt.png"_s)}})});
        ratio = window->devicePixelRatioF();
        shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void TearDown() override { Close(); }

    // The first and the last device pixel of window pixel (x, y): a box's edges are rounded.
    QRgb At(int x, int y) const { return shot.pixel(int(std::lround(x * ratio)), int(std::lround(y * ratio))); }
    // Worked example: at ratio 1.5, window pixel 10 starts at device pixel lround(15) = 15, and
    // AtEnd gives lround(16.5) - 1 = 16. Together they check both rounded edges.
    QRgb AtEnd(int x, int y) const
    {
        return shot.pixel(int(std::lround((x + 1) * ratio)) - 1, int(std::lround((y + 1) * ratio)) - 1);
    }
    // Truncates the centre instead of rounding it, which is enough for a point well inside a box.
    QRgb Centre(const QRect &box) const
    {
        const QPointF c = QRectF(box).center();
        return shot.pixel(int(c.x() * ratio), int(c.y() * ratio));
    }

    // Stays 1 until SetUp reads the window's ratio.
    qreal ratio = 1;
    QImage shot;
};

QRgb Lit(BlockLight light)
{
    // Green and Amber map to their own colours; every other light maps to LitRed.
    return light == BlockLight::Green ? layout::LitGreen : light == BlockLight::Amber ? layout::LitAmber : layout::LitRed;
}

TEST_F(HighDpi, WindowAndItsPicturesHoldTheScreensPixels)
{
    const QSize device = ScreenScale::DeviceSize(layout::MainWindow, ratio);
    // The widget's size stays in window pixels, while the grab below is at device pixels.
    EXPECT_EQ(window->size(), layout::MainWindow); // the layout stays in window pixels
    EXPECT_EQ(shot.size(), device);
    for (TImage *picture : {window->Backgrnd, window->Spielebild, window->TasteSuchenS, window->ImageGoldaward}) {
        SCOPED_TRACE(picture->objectName().toStdString());
        // Each picture carries the screen's ratio and holds the device pixel count of its widget's
        // size.
        EXPECT_EQ(picture->Picture().devicePixelRatio(), ratio);
        EXPECT_EQ(picture->Picture().size(), ScreenScale::DeviceSize(picture->size(), ratio));
    }
}

TEST_F(HighDpi, PageBoxesStandAtTheirScaledPlaces)
{
    // The number of lit blocks for each rating comes from the page's own rule, so the test does
    // not repeat that rule.
    const int grafik = RatingBlocksLit(56), sound = RatingBlocksLit(100);
    for (int block = 1; block <= layout::RatingBlockCount; ++block) {
        SCOPED_TRACE(block);
        const QRect first = layout::RatingBlock(0, block), second = layout::RatingBlock(1, block);
        EXPECT_EQ(At(first.left(), first.top()), layout::ValueBlack); // outline
        EXPECT_EQ(AtEnd(first.right(), first.bottom()), layout::ValueBlack);
        // Blocks up to the lit count show their light colour and the rest are white.
        EXPECT_EQ(Centre(first), block <= grafik ? Lit(RatingBlockLight(block)) : layout::ValueWhite);
        EXPECT_EQ(Centre(second), block <= sound ? Lit(RatingBlockLight(block)) : layout::ValueWhite);
    }
    const int overall = OverallBlocksLit(FieldValue(qint64(83)));
    for (int block = 1; block <= layout::OverallBlockCount; ++block)
        EXPECT_EQ(Centre(layout::OverallBlock(block)),
                  block <= overall ? Lit(OverallBlockLight(block)) : layout::ValueWhite) << block;
    EXPECT_EQ(At(layout::TitleBox.left(), layout::TitleBox.top()), layout::TitleGrey);
    EXPECT_EQ(AtEnd(layout::TitleBox.right(), layout::TitleBox.bottom()), layout::TitleGrey);
    EXPECT_EQ(At(layout::OverallNumber.left(), layout::OverallNumber.top()), layout::OverallRed);
    // The missing screenshot's fallback with its red marker, its edges on the screen's pixels.
    const QRect marker = layout::FallbackMarker.translated(layout::Screenshot.topLeft());
    const QRgb red = MarkerColour(ssNoFile);
    EXPECT_EQ(At(marker.left(), marker.top()), red);
    EXPECT_EQ(AtEnd(marker.right(), marker.bottom()), red);
    // One window pixel outside each edge must still be fallback colour, so the marker's edges fall
    // exactly on device pixel boundaries.
    EXPECT_EQ(AtEnd(marker.left() - 1, marker.top()), kFallback);
    EXPECT_EQ(At(marker.right() + 1, marker.bottom()), kFallback);
    EXPECT_EQ(At(marker.left(), marker.bottom() + 1), kFallback);
    EXPECT_EQ(Centre(layout::Screenshot), kFallback);
}

TEST_F(HighDpi, TextIsDrawnAtTheScreensPixelsNotEnlarged)
{
    // Skipped only when the ratio is exactly 1.
    if (ScreenScale::IsWhole(ratio) && std::round(ratio) == 1)
        GTEST_SKIP() << "at one device pixel per window pixel there is nothing to enlarge";
    const struct {
        const char *what;
        QRect box;
    } cases[] = {
        {"title", layout::TitleBox},
        {"maker", layout::FactValue(0)},
        {"hardware", layout::HardwareValue(0)},
        {"rating number", layout::RatingNumber(0)},
        {"overall number", layout::OverallNumber},
        {"rating label (skin)", layout::RatingLabel(0)},
        {"search button (skin)", layout::SearchButton},
        {"quit button (skin)", layout::QuitButton},
    };
    for (const auto &[what, box] : cases) {
        // Per the messages, a negative share means nothing was drawn, and 0.9 or more means the
        // text looks enlarged from window pixels.
        const double share = EnlargedShare(shot, box, ratio);
        EXPECT_GE(share, 0) << what << ": nothing drawn";
        EXPECT_LT(share, 0.9) << what << ": looks enlarged from window pixels";
    }
}

// A screenshot's pixels enlarged evenly at every scale desktops use: each gets the same share of
// the screen's pixels, where a plain enlargement at 1.5 would draw one column two pixels wide
// and the next one pixel wide.
TEST(ScreenScale, ScreenshotPixelsGetEqualSharesOfTheScreen)
{
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(ratio);
        // One white column at positions 0 to 7 on black, so every phase of the fractional scale is
        // hit.
        for (int column = 0; column < 8; ++column) {
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(qRgb(0, 0, 0));
            for (int y = 0; y < picture.height(); ++y)
                picture.setPixel(column, y, qRgb(255, 255, 255));
            const QImage shown = ScreenScale::EnlargeEvenly(picture, ratio);
            ASSERT_EQ(shown.size(), QSize(std::lround(320 * ratio), std::lround(240 * ratio)));
            EXPECT_EQ(shown.devicePixelRatio(), ratio);
            int ink = 0;
            for (int x = 0; x < shown.width(); ++x)
                ink += qRed(shown.pixel(x, shown.height() / 2));
            // The white column must add up to 255 × ratio across the middle row, within 25.5. At
            // 1.5 that is 382.5, for example one full and one half-lit pixel. The 510 or 255 of a
            // plain enlargement both fail.
            EXPECT_NEAR(ink, 255 * ratio, 255 * 0.1) << "column " << column;
        }
    }
}

// The window moved to a screen of another ratio (ctest's highdpi.move starts the tests on two
// offscreen screens, of device pixel ratio 1 and 2): the page is drawn again at its pixels.
TEST(HighDpiMove, PageIsDrawnAgainAtTheNewScreensPixels)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Needs at least two screens with different device pixel ratios; otherwise the test is
    // skipped.
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        GTEST_SKIP() << "needs two screens of different device pixel ratios (ctest -R highdpi.move)";
    MainWindowFixture page;
    page.Open({MainWindowFixture::Game(u"Sternenwacht"_s, {{u"WERTUNG", FieldValue(qint64(83))}})});
    TDetailansicht &window = *page.window;
    window.windowHandle()->setScreen(screens[0]);
    // Reference image on the first screen, compared against when the window returns to it.
    const QImage first = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Moves to the second screen, back to the first and to the second again, so both directions
    // and a return are checked.
    for (QScreen *screen : {screens[1], screens[0], screens[1]}) {
        const qreal ratio = screen->devicePixelRatio();
        SCOPED_TRACE(ratio);
        window.windowHandle()->setScreen(screen);
        ASSERT_EQ(window.devicePixelRatioF(), ratio);
        for (TImage *picture : {window.Backgrnd, window.Spielebild, window.TasteSuchenS})
            EXPECT_EQ(picture->Picture().devicePixelRatio(), ratio) << picture->objectName().toStdString();
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.size(), ScreenScale::DeviceSize(layout::MainWindow, ratio));
        if (ratio == screens[0]->devicePixelRatio()) {
            // Pixel-for-pixel equality: the return leaves nothing from the other ratio.
            EXPECT_TRUE(shot == first) << "back on the first screen the page is as it was";
            continue;
        }
        const double share = EnlargedShare(shot, layout::TitleBox, ratio);
        EXPECT_GE(share, 0);
        EXPECT_LT(share, 0.9) << "the title looks enlarged from window pixels";
    }
    // Closed here, because this test has no fixture TearDown to do it.
    page.Close();
}

} // namespace
