#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The skin's pictures for the web archive, compiled in by linking spieldex_webskin. Each is
// there twice: NAME.png, the program's picture pixel for pixel (the review page without its
// labels, which the web page sets as text), and NAME@2x.png, drawn at twice the pixels.
namespace WebPictures {

inline constexpr QStringView Folder = u":/web/bilder";

inline constexpr std::array<QStringView, 11> Names = {
    u"seite", // the review page's background (640 x 480), without labels and without "Beenden"
    u"pfeil-links", u"pfeil-rechts", u"suchen", u"tipps", u"tabelle", u"info", // buttons
    u"gold", u"platin", u"zusatzcd", // badges
    u"ersatzbild", // shown where a screenshot is missing (320 x 240)
};

// The program's icon (128 x 128), the pages' icon.
inline constexpr QStringView Icon = u":/web/bilder/spieldex.png";

// The compiled-in file of `name` at 1x or 2x, e.g. ":/web/bilder/seite@2x.png".
inline QString Path(QStringView name, int scale = 1)
{
    QString path = Folder.toString();
    path += u'/';
    path += name;
    path += QStringView(scale == 2 ? u"@2x.png" : u".png");
    return path;
}

} // namespace WebPictures
