#pragma once

#include "PageLayout.h"

#include "SkinColours.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>
#include <QString>

#include <vector>

// The colours the renderer paints values with (PageLayout.h); palettes carry them exactly.
namespace ValueColour {
inline constexpr QRgb White = PageLayout::ValueWhite;
inline constexpr QRgb Black = PageLayout::ValueBlack;
inline constexpr QRgb TitleGrey = PageLayout::TitleGrey;
inline constexpr QRgb Red = PageLayout::OverallRed;
inline constexpr QRgb Green = PageLayout::LitGreen;
inline constexpr QRgb Amber = PageLayout::LitAmber;
} // namespace ValueColour

// Every flat colour above and the skin's own; each picture's palette starts with these.
std::vector<QRgb> SkinPaletteBase();

// A picture of `width` x `height` window pixels drawn at `scale` (its device pixel ratio), so
// painting keeps window coordinates at any scale.
QImage BlankPicture(int width, int height, QRgb fill, qreal scale = 1);

// Arial resolves to Liberation Sans here; pixel sizes keep text the same at any DPI.
QFont ArialFont(int pixelSize, bool bold = false, bool italic = false);

// Text with its own alignment inside `box`, optionally with a one-pixel drop shadow.
void DrawLabel(QPainter &painter, const QRect &box, const QString &text, const QFont &font, QRgb colour,
               Qt::Alignment alignment = Qt::AlignCenter);
void DrawShadowedLabel(QPainter &painter, const QRect &box, const QString &text, const QFont &font, QRgb colour,
                       QRgb shadow, Qt::Alignment alignment = Qt::AlignCenter);

// One-pixel outline just inside `box` (right and bottom exclusive).
void DrawOutline(QPainter &painter, const QRect &box, QRgb colour);

// The window's backdrop: maroon darkening downwards with a bevelled window edge.
void DrawBackdrop(QPainter &painter, int width, int height);

// A gold-lined frame just outside `inner`, with a shadow, for the screenshot and the grids.
void DrawPictureFrame(QPainter &painter, const QRect &inner);

// A dark recessed panel that the buttons sit on.
void DrawButtonPanel(QPainter &painter, const QRect &box);

// A soft shadow below and right of a button's place, so buttons look raised off the panel.
void DrawButtonShadow(QPainter &painter, const QRect &button);

// The program's name as a small wordmark.
void DrawWordmark(QPainter &painter, const QRect &box, int pixelSize);
