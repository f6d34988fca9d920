/*
 * Assembles every picture of the program's skin with its file name and palette group, in a fixed
 * order.
 */
#include "Pictures.h"

using namespace Qt::StringLiterals;

std::vector<SkinPicture> DrawSkin(qreal scale)
{
    // Drawn once and shared: the badges cut their backgrounds from this same picture, so they
    // carry its scale and match it pixel for pixel.
    const QImage reviewPage = DrawReviewPage(PageUse::Program, scale);
    const QString page = u"page"_s;
    const QString button = u"button"_s;
    // Entries with the same group string share a palette: both backgrounds share one, and so do
    // the arrow and face buttons, including the tips window's close button. Every other picture
    // has a group of its own.
    std::vector<SkinPicture> pictures = {
        {u"Backgrnd"_s, reviewPage, page},
        {u"Backgrd2"_s, DrawTablePage(scale), page},
        {u"TastePfeilL"_s, DrawArrowButton(ArrowDirection::Left, scale), button},
        {u"TastePfeilR"_s, DrawArrowButton(ArrowDirection::Right, scale), button},
        {u"TasteSuchenS"_s, DrawFaceButton(u"Suchen"_s, Lamp::Dark, scale), button},
        {u"TasteSuchenR"_s, DrawFaceButton(u"Suchen"_s, Lamp::Lit, scale), button},
        {u"TasteTips"_s, DrawFaceButton(u"Tipps"_s, Lamp::None, scale), button},
        {u"TasteBeenden"_s, DrawFaceButton(u"Beenden"_s, Lamp::None, scale), button},
        {u"TasteInfo"_s, DrawFaceButton(u"Info"_s, Lamp::None, scale), button},
        {u"TasteHauptansicht"_s, DrawFaceButton(u"Hauptansicht"_s, Lamp::None, scale), button},
        {u"TasteTabelle"_s, DrawFaceButton(u"Tabelle"_s, Lamp::None, scale), button},
        {u"TasteIE"_s, DrawFaceButton(u"Import/Export"_s, Lamp::None, scale), button},
        {u"TasteIcon"_s, DrawMinimiseButton(scale), u"minimise"_s},
        {u"ImageGoldaward"_s, DrawAwardBadge(reviewPage, AwardMetal::Gold), u"gold"_s},
        {u"ImagePlatinaward"_s, DrawAwardBadge(reviewPage, AwardMetal::Platinum), u"platinum"_s},
        {u"ImageZusatzcd"_s, DrawExtraCdBadge(reviewPage), u"disc"_s},
        {u"TipsHintergrund"_s, DrawTipsPage(scale), u"tips"_s},
        {u"TipsSchliessen"_s, DrawFaceButton(u"Schließen"_s, Lamp::None, scale), button},
    };
    // The fallback picture stands for a screenshot and is enlarged as screenshots are.
    if (scale == 1)
        pictures.push_back({u"spdexpic"_s, DrawFallbackPicture(), u"fallback"_s});
    return pictures;
}
