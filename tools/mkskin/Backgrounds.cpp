/*
 * Paints the skin's background pictures at a given scale: the review page, the table page, the
 * tips page and the picture shown in place of a missing screenshot. Each public function starts
 * from BlankPicture in a base colour and places everything by PageLayout boxes, so the program's
 * widgets land on the drawn fields. DrawReviewPage paints in layers: backdrop, button panel, paper
 * card, title band, value fields, rating table, verdict plate and overall seal. Later layers cover
 * earlier ones, so the order matters. Its PageUse decides whether the quit button's shadow and the
 * labels are drawn; the web version leaves both out.
 */
#include "PageLabels.h"
#include "PageLayout.h"
#include "Pictures.h"
#include "SkinStyle.h"

using namespace Qt::StringLiterals;
using namespace PageLayout;

namespace {

// The paper card of the review page, lying on the backdrop with a drop shadow.
void DrawPaperCard(QPainter &painter, const QRect &card)
{
    // The shadow is filled first, 3 pixels right and down, and the card then covers all of it
    // except the offset strip.
    painter.fillRect(card.translated(3, 3), SkinColour::PaperShadow);
    painter.fillRect(card, SkinColour::Paper);
    DrawOutline(painter, card, SkinColour::PaperRule);
}

// A white field with a hairline round it, so values sit in visible boxes.
void DrawWhiteField(QPainter &painter, const QRect &field)
{
    painter.fillRect(field, ValueColour::White);
    // The outline is drawn on a rectangle one pixel larger on every side than the white field.
    DrawOutline(painter, field.adjusted(-1, -1, 1, 1), SkinColour::PaperRule);
}

void DrawEmptyBlock(QPainter &painter, const QRect &block)
{
    painter.fillRect(block, ValueColour::White);
    DrawOutline(painter, block, ValueColour::Black);
}

// The grey band under the title, bevelled at its edges but grey across the whole title box.
void DrawTitleBand(QPainter &painter)
{
    const QRect band = Box(362, 13, 614, 50);
    painter.fillRect(band.translated(2, 2), SkinColour::PaperShadow);
    painter.fillRect(band, ValueColour::TitleGrey);
    // The top and left edges are light and the bottom and right edges dark, which gives a raised
    // bevel. The dark lines come last, so they win at the top-right and bottom-left corners.
    painter.fillRect(band.left(), band.top(), band.width(), 1, QColor(196, 196, 196));
    painter.fillRect(band.left(), band.top(), 1, band.height(), QColor(196, 196, 196));
    painter.fillRect(band.left(), band.bottom(), band.width(), 1, QColor(96, 96, 96));
    painter.fillRect(band.right(), band.top(), 1, band.height(), QColor(96, 96, 96));
}

void DrawFactFields(QPainter &painter)
{
    // A single field spans all fact values, the first and last united, widened by 3 pixels on the
    // left and 1 on the right.
    DrawWhiteField(painter, FactValue(0).united(FactValue(FactCount - 1)).adjusted(-3, 0, 1, 0));
    for (int k = 0; k < HardwareCount; ++k)
        DrawWhiteField(painter, HardwareValue(k).adjusted(0, 0, 1, 0));
}

// The rule under the section heading; the heading's maroon capitals are one of the page's labels.
void DrawHeadingRule(QPainter &painter, const QRect &box)
{
    // A 2-pixel rule on the box's last two rows, bottom() - 1 and bottom().
    painter.fillRect(box.left(), box.bottom() - 1, box.width(), 2, SkinColour::Maroon);
}

void DrawPageLabel(QPainter &painter, const PageLabel &label)
{
    QFont font = ArialFont(label.pixelSize, label.bold);
    if (label.capitals)
        font.setCapitalization(QFont::AllUppercase);
    // Letter spacing is set only when it is non-zero, so the font keeps its default spacing
    // otherwise.
    if (label.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, label.letterSpacing);
    DrawLabel(painter, label.box, label.text, font, label.colour, label.alignment);
}

void DrawRatingTable(QPainter &painter)
{
    // The white table spans every strip and is grown by 2 pixels on the left, top and bottom but
    // only by 1 on the right.
    const QRect table = RatingStrip(0).united(RatingStrip(RatingCount - 1)).adjusted(-2, -2, 1, 2);
    DrawWhiteField(painter, table);
    for (int i = 0; i < RatingCount; ++i) {
        const QRect strip = RatingStrip(i);
        // A separator runs two rows below each strip except the last, so none closes the table.
        if (i + 1 < RatingCount)
            painter.fillRect(table.left() + 2, strip.bottom() + 2, table.width() - 4, 1, QColor(226, 218, 204));
        // Block indices run from 1 to 10, not from 0.
        for (int r = 1; r <= 10; ++r)
            DrawEmptyBlock(painter, RatingBlock(i, r));
    }
}

// A tinted foot of the page gathering the overall rating, its seal and the badges into one verdict.
void DrawVerdictPlate(QPainter &painter, const QRect &plate)
{
    painter.fillRect(plate, SkinColour::PaperTint);
    painter.fillRect(plate.left(), plate.top(), plate.width(), 1, SkinColour::PaperRule);
}

void DrawOverall(QPainter &painter)
{
    const QRect first = OverallBlock(1);
    // The white strip behind the overall blocks reaches one pixel beyond the first and last
    // blocks.
    const QRect strip = first.united(OverallBlock(OverallBlockCount)).adjusted(-1, -1, 1, 1);
    painter.fillRect(strip, ValueColour::White);
    for (int r = 1; r <= OverallBlockCount; ++r)
        DrawEmptyBlock(painter, OverallBlock(r));

    // The red seal carrying the overall number.
    const QPointF centre = QRectF(OverallNumber).center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(SkinColour::PaperShadow));
    // The seal is built in layers: a shadow offset by 2, a dark red disc of radius 24.5, a red
    // face of 23.5 that leaves a one-pixel rim, and a light ring at 21.
    painter.drawEllipse(centre + QPointF(2, 2), 24.5, 24.5);
    painter.setBrush(QColor(150, 0, 0));
    painter.drawEllipse(centre, 24.5, 24.5);
    painter.setBrush(QColor(ValueColour::Red));
    painter.drawEllipse(centre, 23.5, 23.5);
    painter.setPen(QPen(QColor(255, 170, 160), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 21.0, 21.0);
    painter.restore();
    // Filled after restore(), so antialiasing is off again and the number box is a sharp red
    // rectangle over the seal's centre.
    painter.fillRect(OverallNumber, ValueColour::Red);
}

} // namespace

QImage DrawReviewPage(PageUse use, qreal scale)
{
    QImage page = BlankPicture(MainWindow.width(), MainWindow.height(), SkinColour::Maroon, scale);
    QPainter painter(&page);
    DrawBackdrop(painter, MainWindow.width(), MainWindow.height());
    DrawPictureFrame(painter, Screenshot);

    DrawButtonPanel(painter, Box(12, 268, 340, 466));
    DrawWordmark(painter, QRect(QPoint(20, 276), QPoint(113, 303)), 20);
    DrawLabel(painter, QRect(QPoint(242, 276), QPoint(331, 303)), u"Tests blättern"_s, ArialFont(12, false, true),
              SkinColour::PaperRule, Qt::AlignLeft | Qt::AlignVCenter);
    painter.fillRect(Box(24, 315, 328, 316), SkinColour::PanelLight);
    for (const QRect &button : {ArrowLeft, ArrowRight, SearchButton, TipsButton, ViewButton, InfoButton})
        DrawButtonShadow(painter, button);
    if (use == PageUse::Program) // the web archive ends with its browser, not with a button
        DrawButtonShadow(painter, QuitButton);

    DrawPaperCard(painter, Box(350, 30, 626, 470));
    DrawTitleBand(painter);
    DrawFactFields(painter);
    DrawHeadingRule(painter, RatingHeading);
    DrawRatingTable(painter);
    DrawVerdictPlate(painter, Box(351, 340, 625, 469));
    DrawOverall(painter);
    // The web archive sets the labels as text of its own, in the same boxes.
    if (use == PageUse::Program)
        for (const PageLabel &label : ReviewPageLabels())
            DrawPageLabel(painter, label);
    return page;
}

QImage DrawTablePage(qreal scale)
{
    QImage page = BlankPicture(MainWindow.width(), MainWindow.height(), SkinColour::Maroon, scale);
    QPainter painter(&page);
    DrawBackdrop(painter, MainWindow.width(), MainWindow.height());
    DrawPictureFrame(painter, TableGrid);
    // The grid's area is filled deep maroon after the frame is drawn around it.
    painter.fillRect(TableGrid, SkinColour::MaroonDeep);

    DrawButtonPanel(painter, Box(12, 320, 340, 466));
    // Unlike the review page, the table page always draws the quit button's shadow.
    for (const QRect &button : {SearchButton, TipsButton, ViewButton, InfoButton, QuitButton})
        DrawButtonShadow(painter, button);
    DrawButtonPanel(painter, Box(348, 320, 628, 466));
    DrawWordmark(painter, Box(352, 326, 624, 394), 44);
    DrawLabel(painter, Box(352, 390, 624, 414), u"Alle Tests auf einen Blick"_s, ArialFont(13, false, true),
              SkinColour::PaperRule);
    return page;
}

QImage DrawTipsPage(qreal scale)
{
    QImage page = BlankPicture(TipsWindow.width(), TipsWindow.height(), SkinColour::Maroon, scale);
    QPainter painter(&page);
    DrawBackdrop(painter, TipsWindow.width(), TipsWindow.height());
    DrawPictureFrame(painter, TipsGrid);
    painter.fillRect(TipsGrid, SkinColour::MaroonDeep);
    DrawButtonPanel(painter, Box(12, 292, 468, 348));
    DrawShadowedLabel(painter, Box(24, 296, 300, 344), u"Tipps & Tricks"_s, ArialFont(24, true, true),
                      SkinColour::GoldLight, SkinColour::PanelDark, Qt::AlignLeft | Qt::AlignVCenter);
    DrawButtonShadow(painter, TipsCloseButton);
    return page;
}

QImage DrawFallbackPicture(qreal scale)
{
    QImage picture = BlankPicture(FallbackPicture.width(), FallbackPicture.height(), SkinColour::Panel, scale);
    QPainter painter(&picture);
    DrawOutline(painter, Box(6, 6, 314, 234), SkinColour::PanelLight);

    // A framed landscape stands for the missing screenshot.
    const QRect frame = Box(120, 50, 200, 110);
    painter.fillRect(frame, SkinColour::PanelDark);
    DrawOutline(painter, frame, SkinColour::PanelLight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The clip lies 2 pixels inside the frame. The hill polygon's ends at x 118 and 204, y 112,
    // lie outside it, so the clip cuts the hills at the frame's inner edge.
    painter.setClipRect(frame.adjusted(2, 2, -2, -2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(SkinColour::Gold));
    painter.drawEllipse(QPointF(178, 68), 7, 7);
    painter.setBrush(QColor(SkinColour::PanelLight));
    painter.drawPolygon(QPolygonF({QPointF(118, 112), QPointF(146, 74), QPointF(166, 98), QPointF(176, 88),
                                   QPointF(204, 112)}));
    painter.restore();

    DrawLabel(painter, Box(20, 122, 300, 150), u"Kein Bild vorhanden"_s, ArialFont(18, true), SkinColour::Cream);
    // A short gold rule separates the message from the wordmark below it.
    painter.fillRect(Box(130, 156, 190, 157), SkinColour::Gold);
    DrawWordmark(painter, Box(20, 162, 300, 190), 18);
    return picture;
}
