/*
 * Draws the skin's buttons on blank pictures of the layout's sizes, filled with the panel colour.
 * Face and arrow buttons share one rounded key; face buttons may add a lamp and then a shadowed
 * label, and arrows add a shadowed triangle. The minimise button uses square fills of its own. The
 * helpers save and restore the painter, so callers set their render hints again afterwards.
 */
#include "PageLayout.h"
#include "Pictures.h"
#include "SkinStyle.h"

#include <QLinearGradient>
#include <QRadialGradient>

using namespace Qt::StringLiterals;
using namespace PageLayout;

namespace {

// The shared button face: a rounded maroon key with a gold rim, lit from above.
void DrawKey(QPainter &painter, const QRectF &box)
{
    // Three rounded layers, each inset a pixel with a corner radius one smaller, leave a one-pixel
    // dark edge, a one-pixel gold rim and the maroon face.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(SkinColour::PanelDark));
    painter.drawRoundedRect(box, 5, 5);
    QLinearGradient rim(box.topLeft(), box.bottomLeft());
    rim.setColorAt(0.0, QColor(SkinColour::GoldLight));
    rim.setColorAt(1.0, QColor(150, 104, 30));
    painter.setBrush(rim);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0.0, QColor(172, 42, 56));
    face.setColorAt(0.5, QColor(128, 24, 38));
    face.setColorAt(1.0, QColor(96, 16, 28));
    painter.setBrush(face);
    painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 3, 3);
    painter.restore();
}

void DrawLamp(QPainter &painter, const QPointF &centre, bool lit)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(SkinColour::PanelDark));
    painter.drawEllipse(centre, 6.5, 6.5);
    // The gradient centred 1.5 pixels up and left gives the glass a highlight; the dark disc at
    // 6.5 shows as a bezel round the glass at 5.
    QRadialGradient glass(centre - QPointF(1.5, 1.5), 6.0);
    if (lit) {
        glass.setColorAt(0.0, QColor(255, 220, 200));
        glass.setColorAt(0.35, QColor(ValueColour::Red));
        glass.setColorAt(1.0, QColor(190, 0, 0));
    } else {
        glass.setColorAt(0.0, QColor(110, 60, 60));
        glass.setColorAt(0.4, QColor(70, 24, 26));
        glass.setColorAt(1.0, QColor(40, 12, 14));
    }
    painter.setBrush(glass);
    painter.drawEllipse(centre, 5.0, 5.0);
    painter.restore();
}

} // namespace

QImage DrawFaceButton(const QString &label, Lamp lamp, qreal scale)
{
    QImage picture = BlankPicture(FacePicture.width(), FacePicture.height(), SkinColour::Panel, scale);
    QPainter painter(&picture);
    DrawKey(painter, QRectF(0, 0, FacePicture.width(), FacePicture.height()));
    if (lamp != Lamp::None)
        DrawLamp(painter, QPointF(19.5, 20.0), lamp == Lamp::Lit);
    // The box is a pixel short at the bottom, since the one-pixel drop shadow extends the label
    // downward.
    DrawShadowedLabel(painter, QRect(0, 0, FacePicture.width(), FacePicture.height() - 1), label,
                      ArialFont(16, true), SkinColour::Cream, SkinColour::MaroonDeep);
    return picture;
}

QImage DrawArrowButton(ArrowDirection direction, qreal scale)
{
    QImage picture = BlankPicture(ArrowPicture.width(), ArrowPicture.height(), SkinColour::Panel, scale);
    QPainter painter(&picture);
    DrawKey(painter, QRectF(0, 0, ArrowPicture.width(), ArrowPicture.height()));
    // Left runs the triangle from its tip at x 18 back to 36, right from 38 back to 20, both
    // spanning y 6.5 to 21.5 with the tip at 14.
    const qreal tip = direction == ArrowDirection::Left ? 18 : 38;
    const qreal back = direction == ArrowDirection::Left ? 36 : 20;
    const QPolygonF arrow({QPointF(tip, 14), QPointF(back, 6.5), QPointF(back, 21.5)});
    // Set again because DrawKey restored the painter's earlier hints.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(SkinColour::MaroonDeep));
    painter.drawPolygon(arrow.translated(1, 1));
    painter.setBrush(QColor(SkinColour::Cream));
    painter.drawPolygon(arrow);
    return picture;
}

QImage DrawMinimiseButton(qreal scale)
{
    // Square corners, so it sits cleanly on whatever lies under the window's corner.
    QImage picture = BlankPicture(MinimisePicture.width(), MinimisePicture.height(), SkinColour::PanelDark, scale);
    QPainter painter(&picture);
    QLinearGradient face(0, 1, 0, 19);
    face.setColorAt(0.0, QColor(172, 42, 56));
    face.setColorAt(1.0, QColor(96, 16, 28));
    // These are unantialiased fills: the 18-pixel gold square leaves the PanelDark fill as a
    // one-pixel edge, and the 16-pixel face leaves a one-pixel gold rim.
    painter.fillRect(QRect(1, 1, 18, 18), QColor(SkinColour::Gold));
    painter.fillRect(QRect(2, 2, 16, 16), face);
    // The shadow bar lies one pixel down and right of the cream bar drawn over it.
    painter.fillRect(QRect(6, 11, 9, 2), SkinColour::MaroonDeep);
    painter.fillRect(QRect(5, 10, 9, 2), SkinColour::Cream);
    return picture;
}
