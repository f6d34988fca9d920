#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>

// The review page and the skinned windows, in window pixels: where the renderer paints the
// values, where the screenshot, the buttons and the badges lie. The renderers, the windows,
// the skin generator and the tests all read them from here. Boxes are built from left,
// top, right, bottom with right and bottom exclusive.
namespace PageLayout {

constexpr QRect Box(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

inline constexpr QSize MainWindow(640, 480);
inline constexpr QSize TipsWindow(480, 360);
inline constexpr QSize FacePicture(154, 40);
inline constexpr QSize ArrowPicture(56, 28);
inline constexpr QSize MinimisePicture(20, 20);
inline constexpr QSize AwardPicture(77, 62);
inline constexpr QSize ExtraCdPicture(62, 62);
inline constexpr QSize FallbackPicture(320, 240);
inline constexpr QRect PageBackground(QPoint(0, 0), MainWindow);
inline constexpr QRect TipsBackground(QPoint(0, 0), TipsWindow);

inline constexpr QRect Screenshot = Box(16, 16, 336, 256);
inline constexpr QRect TitleBox = Box(369, 19, 607, 46);
inline constexpr int FactCount = 6;
inline constexpr int HardwareCount = 2;
inline constexpr int RatingCount = 6;
inline constexpr int RatingBlockCount = 10;
inline constexpr int OverallBlockCount = 20;
inline constexpr QRect OverallNumber = Box(435, 374, 465, 398);

constexpr QRect FactValue(int line) { return Box(465, 51 + 14 * line, 613, 65 + 14 * line); }
constexpr QRect HardwareValue(int line) { return Box(362, 149 + 28 * line, 613, 163 + 28 * line); }
constexpr QRect RatingNumber(int row) { return Box(489, 232 + 18 * row, 516, 246 + 18 * row); }
constexpr QRect RatingStrip(int row) { return Box(489, 232 + 18 * row, 613, 246 + 18 * row); }
constexpr QRect RatingBlock(int row, int block) // block 1..10
{
    return Box(524 + 9 * (block - 1), 234 + 18 * row, 532 + 9 * (block - 1), 246 + 18 * row);
}
constexpr QRect OverallBlock(int block) // block 1..20
{
    return Box(454 + 8 * (block - 1), 342, 461 + 8 * (block - 1), 360);
}

// Where the page's fixed labels are set (PageLabels.h), each in the box its text is aligned in:
// a fact's label right-aligned before its value, a hardware label on the line above its value,
// a rating's before its number, the heading over its rule, "Spielspaß:" before the overall strip.
constexpr QRect FactLabel(int line) { return Box(358, FactValue(line).top(), 459, FactValue(line).bottom() + 1); }
constexpr QRect HardwareLabel(int line) { return QRect(362, HardwareValue(line).top() - 14, 250, 13); }
constexpr QRect RatingLabel(int row)
{
    return Box(356, RatingStrip(row).top() - 2, 483, RatingStrip(row).bottom() + 2);
}
inline constexpr QRect RatingHeading = Box(362, 200, 614, 224); // the heading's text and its rule
inline constexpr QRect RatingHeadingLabel = RatingHeading.adjusted(0, 0, 0, -3);
inline constexpr QRect OverallLabel = Box(356, OverallBlock(1).top() - 5, 450, OverallBlock(1).bottom() + 4);

inline constexpr QRect ArrowLeft(QPoint(117, 276), ArrowPicture);
inline constexpr QRect ArrowRight(QPoint(177, 276), ArrowPicture);
inline constexpr QRect SearchButton(QPoint(19, 328), FacePicture);
inline constexpr QRect TipsButton(QPoint(177, 328), FacePicture);
inline constexpr QRect ViewButton(QPoint(19, 372), FacePicture);
inline constexpr QRect InfoButton(QPoint(177, 372), FacePicture);
inline constexpr QRect QuitButton(QPoint(98, 416), FacePicture);
inline constexpr QRect ImportExportButton(QPoint(352, 424), FacePicture);
inline constexpr QRect MinimiseButton(QPoint(615, 5), MinimisePicture);
inline constexpr QRect AwardBadge(QPoint(547, 402), AwardPicture);
inline constexpr QRect ExtraCdBadge(QPoint(352, 402), ExtraCdPicture);

inline constexpr QRect TableBackgroundFolded = Box(0, 0, 8, 480); // the table view's background, out of the way
inline constexpr QRect TableGrid = Box(16, 16, 624, 308);
inline constexpr QRect TipsGrid = Box(16, 16, 464, 280);
inline constexpr QRect TipsCloseButton(QPoint(306, 300), FacePicture);
inline constexpr QRect FallbackMarker = Box(16, 208, 32, 224);

// The colours the page's values are painted in.
inline constexpr QRgb ValueWhite = qRgb(255, 255, 255);
inline constexpr QRgb ValueBlack = qRgb(0, 0, 0);
inline constexpr QRgb TitleGrey = qRgb(156, 156, 156);
inline constexpr QRgb OverallRed = qRgb(255, 0, 0);
inline constexpr QRgb LitGreen = qRgb(0, 192, 0);
inline constexpr QRgb LitAmber = qRgb(255, 192, 0);
inline constexpr QRgb LitRed = qRgb(255, 0, 0);

} // namespace PageLayout
