#pragma once

#include <QImage>
#include <QString>

#include <vector>

struct SkinPicture {
    QString name; // file name without ".bmp"
    QImage image;
    // Pictures shown over one another share a palette, so their common colours match exactly.
    QString paletteGroup;
};

// Every picture of the skin, in a fixed order, drawn at `scale`; above 1 without the fallback
// picture, which the program enlarges as it does screenshots.
std::vector<SkinPicture> DrawSkin(qreal scale = 1);

// A picture of the web archive, with the program's picture it stands for: at 1x the two are
// the same pixel for pixel (but where the web page sets text of its own).
struct WebPicture {
    QString name; // file name without ".png" or "@2x.png"
    QImage image;
    QString counterpart; // the SkinPicture's name
};

// The web archive's pictures drawn at `scale` (1 or 2), in a fixed order (WebSkin.cpp).
std::vector<WebPicture> DrawWebPictures(qreal scale);

// A web picture as PNG bytes. Given the palette of its program counterpart (at 1x) it takes
// exactly those colours; otherwise a palette of its own where its colours fit, else true colour.
QByteArray EncodeWebPicture(const QImage &image, const std::vector<QRgb> &counterpartPalette = {});

// Every drawing takes its scale: the picture has that device pixel ratio and the same geometry
// in window pixels, so lines and letters are sharp on a screen of that many pixels per point.

// Window backgrounds (Backgrounds.cpp). The web archive's review page leaves out the labels,
// which it sets as text (PageLabels.h), and the quit button's shadow.
enum class PageUse { Program, Web };
QImage DrawReviewPage(PageUse use = PageUse::Program, qreal scale = 1);
QImage DrawTablePage(qreal scale = 1);
QImage DrawTipsPage(qreal scale = 1);
QImage DrawFallbackPicture(qreal scale = 1);

// Buttons (Buttons.cpp). Faces sit on the button panel's colour.
enum class Lamp { None, Dark, Lit };
QImage DrawFaceButton(const QString &label, Lamp lamp = Lamp::None, qreal scale = 1);
enum class ArrowDirection { Left, Right };
QImage DrawArrowButton(ArrowDirection direction, qreal scale = 1);
QImage DrawMinimiseButton(qreal scale = 1);

// Badges (Badges.cpp), drawn over the part of the review page they cover, at that page's scale.
enum class AwardMetal { Gold, Platinum };
QImage DrawAwardBadge(const QImage &reviewPage, AwardMetal metal);
QImage DrawExtraCdBadge(const QImage &reviewPage);

// The program's icon at the sizes Windows shows, as the bytes of an .ico file (Icon.cpp).
QByteArray EncodeProgramIcon();
// The same icon as one 128-pixel PNG: the disc's icon on a Linux desktop.
QByteArray EncodeVolumeIcon();
