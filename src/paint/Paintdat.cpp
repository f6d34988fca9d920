#include "Paintdat.h"

#include "PageLayout.h"
#include "PageValues.h"
#include "ScreenScale.h"
#include "TImage.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

const QColor kWhite(PageLayout::ValueWhite), kBlack(PageLayout::ValueBlack), kTitleGrey(PageLayout::TitleGrey),
    kRed(PageLayout::OverallRed);

std::array<FieldValue, kPageValueCount> store; // starts unassigned

// The page is drawn as on a canvas whose font and brush stay as the last item left them:
// the overall number is measured in the font the rating rows leave behind.
struct Canvas {
    QImage *picture = nullptr;
    QFont font;
    QColor textColour;
    QColor brush;

    void SetFont(const QColor &colour, int pixelSize, bool bold)
    {
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        textColour = colour;
    }
    int TextWidth(const QString &text) const { return QFontMetrics(font).horizontalAdvance(text); }

    // Fills the box (right and bottom exclusive) and writes text with the top of its
    // character cell at `at`, cut at the box's edges.
    void TextInBox(const QRect &box, QPoint at, const QString &text) const
    {
        QPainter painter(picture);
        ScreenScale::FillOnDevicePixels(painter, box, brush);
        painter.setClipRect(box);
        painter.setFont(font);
        painter.setPen(textColour);
        painter.drawText(at.x(), at.y() + QFontMetrics(font).ascent(), text);
    }
    // A block: one-pixel black outline (as many whole pixels as the screen has to one), interior
    // in the brush colour, its edges on the screen's pixels.
    void Block(const QRect &box) const
    {
        QPainter painter(picture);
        ScreenScale::FillOnDevicePixels(painter, box, kBlack);
        ScreenScale::FillOnDevicePixels(painter, box, brush, std::max(1, int(picture->devicePixelRatio())));
    }
};

Canvas canvas;

QColor LitColour(BlockLight light)
{
    return QColor(light == BlockLight::Green   ? PageLayout::LitGreen
                  : light == BlockLight::Amber ? PageLayout::LitAmber
                                               : PageLayout::LitRed);
}

QString TextForm(const FieldValue &value)
{
    return value.toText(); // Null and unassigned draw as the empty text
}

QImage &PictureOf(TImage *image)
{
    QImage &picture = image->Picture();
    if (picture.isNull()) { // an image without a picture gets a blank one of its size, at its screen's pixels
        picture = ScreenScale::Blank(image->size(), image->PictureRatio(), PageLayout::ValueWhite);
    } else if (picture.format() != QImage::Format_RGB32) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
    }
    return picture;
}

void DrawRating(TImage *image, int row, quint32 rating)
{
    canvas.picture = &PictureOf(image);
    canvas.brush = kWhite;
    canvas.SetFont(kBlack, 16, true);
    if (rating <= 100) {
        const QString number = QString::number(rating);
        const QRect box = PageLayout::RatingNumber(row); // right-aligned
        const int w = canvas.TextWidth(number);
        const int offset = w <= box.width() ? box.width() - w : 0;
        canvas.TextInBox(box, {box.left() + offset, box.top() - 2}, number);
        const int lit = RatingBlocksLit(rating);
        for (int r = 1; r <= PageLayout::RatingBlockCount; ++r) {
            canvas.brush = r <= lit ? LitColour(RatingBlockLight(r)) : kWhite;
            canvas.Block(PageLayout::RatingBlock(row, r));
        }
    } else {
        const QRect strip = PageLayout::RatingStrip(row);
        canvas.TextInBox(strip, {strip.left() + 16, strip.top() - 4}, u"--"_s);
    }
}

void DrawTitle()
{
    canvas.SetFont(kWhite, 20, true);
    canvas.brush = kTitleGrey;
    const QString title = TextForm(store[0]);
    const QRect box = PageLayout::TitleBox; // centred
    const int w = canvas.TextWidth(title);
    const int offset = w <= box.width() ? (box.width() - w) / 2 : 0;
    canvas.TextInBox(box, {box.left() + offset, box.top() + 2}, title);
}

void DrawFactsAndHardware()
{
    canvas.SetFont(kBlack, 12, false);
    canvas.brush = kWhite;
    for (int k = 0; k < PageLayout::FactCount; ++k)
        canvas.TextInBox(PageLayout::FactValue(k), PageLayout::FactValue(k).topLeft(), TextForm(store[8 + k]));
    for (int k = 0; k < PageLayout::HardwareCount; ++k)
        canvas.TextInBox(PageLayout::HardwareValue(k), PageLayout::HardwareValue(k).topLeft(), TextForm(store[14 + k]));
}

// Three digits or more do not fit the box in the 26-pixel font ("100" would read "10"): the
// largest size up to 26 whose digits fit with a pixel to spare, centred on their ink.
void DrawWideOverall(const QRect &box, const QString &text)
{
    int size = 26;
    QRect ink;
    for (; size > 6; --size) {
        canvas.SetFont(kWhite, size, true);
        ink = QFontMetrics(canvas.font).tightBoundingRect(text);
        if (ink.width() <= box.width() - 2 && ink.height() <= box.height() - 2)
            break;
    }
    canvas.SetFont(kWhite, size, true);
    const int ascent = QFontMetrics(canvas.font).ascent();
    const int x = box.left() + (box.width() - ink.width()) / 2 - ink.left();
    const int baseline = box.top() + (box.height() - ink.height()) / 2 - ink.top();
    canvas.TextInBox(box, {x, baseline - ascent}, text);
}

void DrawOverall()
{
    const FieldValue &overall = store[1];
    const int lit = OverallBlocksLit(overall);
    for (int r = 1; r <= PageLayout::OverallBlockCount; ++r) {
        canvas.brush = r <= lit ? LitColour(OverallBlockLight(r)) : kWhite;
        canvas.Block(PageLayout::OverallBlock(r));
    }

    const QRect box = PageLayout::OverallNumber;
    canvas.brush = kRed;
    if (overall.isNull()) {
        canvas.Block(box);
        return;
    }
    const QString text = TextForm(overall);
    if (text.size() >= 3) {
        DrawWideOverall(box, text);
        return;
    }
    const int w = canvas.TextWidth(text); // still the rating rows' font
    const int offset = w <= box.width() ? (box.width() - w) / 2 : 0;
    canvas.SetFont(kWhite, 26, true);
    canvas.TextInBox(box, {box.left() + offset - 4, box.top() - 3}, text);
}

void Draw(TImage *image)
{
    canvas.picture = &PictureOf(image);
    canvas.font = QFont(u"Arial"_s);
    canvas.font.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    DrawTitle();
    DrawFactsAndHardware();
    for (int i = 0; i < PageLayout::RatingCount; ++i)
        DrawRating(image, i, RowRating(store[2 + i]));
    DrawOverall();
    image->Changed();
}

} // namespace

int DetailPage(int op, TImage *image, int row, const FieldValue *values)
{
    switch (op) {
    case dpStore:
        if (values)
            std::copy(values, values + kPageValueCount, store.begin());
        break;
    case dpDraw:
        Draw(image);
        break;
    case dpDrawRating:
        DrawRating(image, row, values ? RatingForm(values[0]).value_or(kNoRating) : kNoRating);
        image->Changed();
        break;
    default:
        break;
    }
    return 0;
}

const FieldValue &DetailPageValue(int slot)
{
    return store.at(size_t(slot));
}
