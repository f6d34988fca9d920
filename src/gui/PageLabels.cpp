/*
 * Builds the review page's label table once and hands out the same vector on every call. Each
 * entry takes its box from PageLayout's label boxes and its colour from SkinColour.
 */
#include "PageLabels.h"

#include "PageLayout.h"
#include "SkinColours.h"

using namespace Qt::StringLiterals;
using namespace PageLayout;

namespace {

std::vector<PageLabel> MakeReviewPageLabels()
{
    constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
    // The arrays are sized by PageLayout's counts: more initialisers than the count fail to
    // compile, and fewer leave empty strings.
    const QString facts[FactCount] = {u"Hersteller:"_s, u"Testversion:"_s, u"Betriebssystem:"_s,
                                      u"Sprache:"_s,    u"Multi-Player:"_s, u"3D-Karten:"_s};
    const QString hardware[HardwareCount] = {u"Hardware, Minimum:"_s, u"Hardware, Empfehlung:"_s};
    const QString ratings[RatingCount] = {u"Grafik:"_s,      u"Sound:"_s,     u"Einstieg:"_s,
                                          u"Komplexität:"_s, u"Steuerung:"_s, u"Multi-Player:"_s};

    std::vector<PageLabel> labels;
    // Facts are 12 pixels, not bold and right-aligned, so each ends just before its value.
    for (int k = 0; k < FactCount; ++k)
        labels.push_back({PageLabelKind::Fact, k, FactLabel(k), facts[k], 12, false, false, 0, SkinColour::Ink, Right});
    for (int k = 0; k < HardwareCount; ++k)
        labels.push_back({PageLabelKind::Hardware, k, HardwareLabel(k), hardware[k], 12, true, false, 0,
                          SkinColour::Ink, Qt::AlignLeft | Qt::AlignVCenter});
    // In the magazine's manner: maroon capitals, spaced, standing on the heading's rule.
    labels.push_back({PageLabelKind::Heading, 0, RatingHeadingLabel, u"Wertung"_s, 13, true, true, 1.5,
                      SkinColour::Maroon, Qt::AlignLeft | Qt::AlignBottom});
    for (int i = 0; i < RatingCount; ++i)
        labels.push_back(
            {PageLabelKind::Rating, i, RatingLabel(i), ratings[i], 14, true, false, 0, SkinColour::Ink, Right});
    // Spielspaß: is the largest label at 17 pixels, bold and maroon like the heading.
    labels.push_back({PageLabelKind::Overall, 0, OverallLabel, u"Spielspaß:"_s, 17, true, false, 0, SkinColour::Maroon,
                      Right});
    return labels;
}

} // namespace

const std::vector<PageLabel> &ReviewPageLabels()
{
    // A function-local static is built on the first call only and is initialised once even if
    // several threads call at the same time.
    static const std::vector<PageLabel> labels = MakeReviewPageLabels();
    return labels;
}
