/*
 * Draws made-up screenshots. DrawScreenshot seeds a SplitMix generator, derives a hue and two
 * colours from it, picks a scene function by genre and lets it paint, then lays the title band on
 * top. The scenes namespace holds small drawing helpers (colour, font, shadowed text, boxes and
 * bars) that the scene functions use. All these steps draw from one generator in a fixed order:
 * the hue, the second colour's offset, the scene choice when the genre is unknown, then the scene
 * itself. Adding or removing any draw therefore changes every later picture made from that seed.
 */
#include "Scenes.h"
#include "SceneDrawing.h"

#include <QFontMetrics>
#include <QLinearGradient>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace scenes {

QColor Hsv(int hue, int saturation, int value, int alpha)
{
    // Wraps the hue into 0 to 359 even when it is negative: -30 gives ((-30 % 360) + 360) % 360 =
    // 330. The other components are clamped to 0 to 255.
    return QColor::fromHsv(((hue % 360) + 360) % 360, std::clamp(saturation, 0, 255), std::clamp(value, 0, 255),
                           std::clamp(alpha, 0, 255));
}

QFont UiFont(int pixelSize, bool bold)
{
    QFont font;
    // "Arial" resolves to a metric twin where Arial itself is not installed.
    font.setFamilies({u"Arial"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Turning hinting off stops glyph outlines from being snapped to the pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void ShadowText(QPainter &p, const QRectF &rect, int flags, const QString &text, const QFont &font,
                const QColor &colour)
{
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 170));
    // The shadow goes down first, one pixel right and down, so the coloured text is drawn over it.
    p.drawText(rect.translated(1, 1), flags, text);
    p.setPen(colour);
    p.drawText(rect, flags, text);
}

void HudBox(QPainter &p, const QRectF &rect)
{
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawRoundedRect(rect, 3, 3);
}

void Bar(QPainter &p, const QRectF &rect, double fill, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 160));
    p.drawRect(rect);
    p.setBrush(colour);
    // The fill sits inside a one-pixel margin, and fill is a fraction of the inner width: 0.5 on a
    // 102-wide bar colours 50 pixels.
    p.drawRect(QRectF(rect.x() + 1, rect.y() + 1, (rect.width() - 2) * fill, rect.height() - 2));
}

} // namespace scenes

namespace {

using namespace scenes;

void DrawTitleBand(QPainter &p, const QString &title, const Tint &t)
{
    QLinearGradient band(0, 0, 0, kTitleBand);
    band.setColorAt(0, QColor(0, 0, 0, 210));
    band.setColorAt(1, QColor(0, 0, 0, 150));
    p.fillRect(QRectF(0, 0, 320, kTitleBand), band);
    p.fillRect(QRectF(0, kTitleBand - 2, 320, 2), t.accent);
    const QFont font = UiFont(14, true);
    // Elided to 304 pixels, which is the 320-pixel width less 8 on each side.
    const QString shown = QFontMetrics(font).elidedText(title, Qt::ElideRight, 304);
    ShadowText(p, QRectF(8, 0, 304, kTitleBand - 2), Qt::AlignLeft | Qt::AlignVCenter, shown, font);
}

using SceneFunction = void (*)(QPainter &, SplitMix &, const Tint &);

SceneFunction SceneFor(const QString &genre, SplitMix &rng)
{
    static const std::array<std::pair<QString, SceneFunction>, 8> byGenre{{
        {u"Rennspiel"_s, DrawTrack},
        {u"Strategie"_s, DrawMap},
        {u"Action"_s, DrawSpace},
        {u"Rollenspiel"_s, DrawDungeon},
        {u"Sport"_s, DrawPitch},
        {u"Simulation"_s, DrawCockpit},
        {u"Adventure"_s, DrawLandscape},
        {u"Denkspiel"_s, DrawBlocks},
    }};
    for (const auto &[name, scene] : byGenre)
        if (name == genre)
            return scene;
    // An unknown genre takes one extra draw from rng, and this shifts every value the scene draws
    // after it.
    return byGenre[rng.below(int(byGenre.size()))].second;
}

} // namespace

QImage DrawScreenshot(const QString &title, const QString &genre, quint64 seed, int scale)
{
    SplitMix rng(seed);
    Tint t;
    t.hue = rng.below(360);
    t.accent = Hsv(t.hue, 200, 230);
    t.second = Hsv(t.hue + rng.between(120, 240), 170, 235);
    QImage image(kPictureWidth * scale, kPictureHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Scaling the painter lets the scene functions and the title band work in 320 x 240
    // coordinates at any scale.
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    SceneFor(genre, rng)(p, rng, t);
    DrawTitleBand(p, title, t);
    p.end();
    return image;
}
