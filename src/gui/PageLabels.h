#pragma once

#include <QRect>
#include <QRgb>
#include <QString>
#include <Qt>

#include <vector>

// The review page's fixed labels ("Hersteller:", "Grafik:", "Spielspaß:", ...), in one place:
// mkskin draws them into the program's page background, the web archive sets them as text at
// the same boxes. Each says all it takes to set it there: box, face, colour and alignment.
enum class PageLabelKind { Fact, Hardware, Heading, Rating, Overall };

struct PageLabel {
    PageLabelKind kind;
    int index;     // which fact line, hardware line or rating row it names; 0 for the others
    QRect box;     // in window pixels (PageLayout.h); the text is aligned inside it, not clipped
    QString text;  // as it reads; `capitals` shows it in capitals
    int pixelSize; // Liberation Sans (the page's "Arial"), upright
    bool bold;
    bool capitals;
    qreal letterSpacing; // pixels added after each letter
    QRgb colour;
    Qt::Alignment alignment; // within `box`, horizontally and vertically
};

// Every label of the review page in reading order: the six facts, the two hardware lines, the
// heading "Wertung", the six ratings, "Spielspaß:".
const std::vector<PageLabel> &ReviewPageLabels();
