#include "GridTables.h"
#include "PageLabels.h"
#include "PageLayout.h"
#include "SkinColours.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

// The contrast of every text the program shows against what it stands on, computed from the
// program's own colours as WCAG 2.x measures it, and the README's table of them kept true.
namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb colour)
{
    return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) + 0.0722 * Linear(qBlue(colour));
}

double ContrastRatio(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TextOn {
    QString where;
    QString textName;
    QRgb text;
    QString backgroundName;
    QRgb background;
    double pixelSize;
    bool bold;
};

// Large text: 18 points (24 pixels) and more, or 14 points (18.67 pixels) and more in bold.
bool Large(const TextOn &t)
{
    return t.pixelSize >= 24 || (t.bold && t.pixelSize >= 14 * 4.0 / 3.0);
}

QString Rgb(QRgb c)
{
    return u"(%1, %2, %3)"_s.arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// The README's line for a text: the ratio cut (never rounded up) to one decimal.
QString ReadmeLine(const TextOn &t)
{
    const double ratio = ContrastRatio(t.text, t.background);
    const double needed = Large(t) ? 3.0 : 4.5;
    const QString named = u"%1 %2"_s;
    return u"| %1 | %2 | %3 | %4:1 | %5:1 | %6 |"_s.arg(
        t.where, named.arg(t.textName, Rgb(t.text)), named.arg(t.backgroundName, Rgb(t.background)),
        QString::number(std::floor(ratio * 10) / 10, 'f', 1), QString::number(needed),
        ratio >= needed ? u"yes"_s : u"no"_s);
}

// The overall number 100 is set smaller to fit its box, as the page's renderer sets it.
int OverallHundredPixelSize()
{
    const QRect box = PageLayout::OverallNumber;
    QFont font(u"Arial"_s);
    font.setBold(true);
    int size = 26;
    for (; size > 6; --size) {
        font.setPixelSize(size);
        const QRect ink = QFontMetrics(font).tightBoundingRect(u"100"_s);
        if (ink.width() <= box.width() - 2 && ink.height() <= box.height() - 2)
            break;
    }
    return size;
}

std::vector<TextOn> SkinTexts()
{
    using namespace PageLayout;
    using namespace SkinColour;
    std::vector<TextOn> texts = {
        {u"Review page: title"_s, u"white"_s, ValueWhite, u"title grey"_s, TitleGrey, 20, true},
        {u"Review page: facts, hardware lines"_s, u"black"_s, ValueBlack, u"white"_s, ValueWhite, 12, false},
        {u"Review page: rating numbers, \"--\""_s, u"black"_s, ValueBlack, u"white"_s, ValueWhite, 16, true},
        {u"Review page: overall number, two digits"_s, u"white"_s, ValueWhite, u"red"_s, OverallRed, 26, true},
        {u"Review page: overall number 100"_s, u"white"_s, ValueWhite, u"red"_s, OverallRed,
         double(OverallHundredPixelSize()), true},
    };
    // The fixed labels as the skin draws them: on the paper card, "Spielspaß:" on its tinted foot.
    const char16_t *kindNames[] = {u"fact labels", u"hardware labels", u"heading \"WERTUNG\"", u"rating labels",
                                   u"\"Spielspaß:\""};
    for (const PageLabel &label : ReviewPageLabels()) {
        if (label.index != 0)
            continue;
        const bool onTint = label.kind == PageLabelKind::Overall;
        texts.push_back({u"Review page: "_s + QString::fromUtf16(kindNames[int(label.kind)]),
                         label.colour == Ink ? u"ink"_s : u"maroon"_s, label.colour,
                         onTint ? u"paper tint"_s : u"paper"_s, onTint ? PaperTint : Paper, double(label.pixelSize),
                         label.bold});
    }
    // What mkskin draws into the pictures: the face of a button at its lightest, behind the caption.
    const QRgb buttonFace = qRgb(172, 42, 56);
    const std::vector<TextOn> pictures = {
        {u"Buttons' captions, arrows"_s, u"cream"_s, Cream, u"button face, lightest"_s, buttonFace, 16, true},
        {u"Skin: \"Tests blättern\", \"Alle Tests auf einen Blick\""_s, u"paper rule"_s, PaperRule, u"panel"_s, Panel,
         12, false},
        {u"Skin: \"Spieldex\" wordmark, \"Tipps & Tricks\""_s, u"gold light"_s, GoldLight, u"panel"_s, Panel, 20,
         true},
        {u"Fallback picture: \"Kein Bild vorhanden\""_s, u"cream"_s, Cream, u"panel"_s, Panel, 18, true},
        {u"Badge: \"Zusatz-CD\""_s, u"cream"_s, Cream, u"maroon"_s, Maroon, 10, true},
        {u"Badge: \"GOLD Award\""_s, u"brown"_s, qRgb(96, 52, 0), u"gold"_s, Gold, 10, true},
        {u"Badge: \"PLATIN Award\""_s, u"slate"_s, qRgb(36, 40, 56), u"silver"_s, qRgb(196, 202, 214), 10, true},
    };
    texts.insert(texts.end(), pictures.begin(), pictures.end());

    // The grids (11 pixels; the table view's 8 points) and the info text.
    const QRgb maroon = kGridMaroon.rgb(), yellow = kGridYellow.rgb();
    const std::vector<TextOn> grids = {
        {u"Grids (table view, tips): cells, the current cell inverted"_s, u"yellow"_s, yellow, u"maroon"_s, maroon, 11,
         false},
        {u"Grids: column titles"_s, u"white"_s, ValueWhite, u"black"_s, ValueBlack, 11, true},
        {u"Grids in edit mode: cells"_s, u"black"_s, ValueBlack, u"yellow"_s, yellow, 11, false},
        {u"Info dialog: the text"_s, u"yellow"_s, qRgb(255, 255, 0), u"maroon"_s, qRgb(128, 0, 0), 11, false},
    };
    texts.insert(texts.end(), grids.begin(), grids.end());
    return texts;
}

// The dialogs' and message boxes' texts stand in the style's colours: those of Qt's Fusion
// style on Linux (Windows shows its own system colours).
std::vector<TextOn> StyleTexts()
{
    const QPalette p = QApplication::palette();
    const auto c = [&p](QPalette::ColorRole role) { return p.color(QPalette::Active, role).rgb(); };
    return {
        {u"Dialogs, message boxes: texts, labels, hints"_s, u"window text"_s, c(QPalette::WindowText), u"window"_s,
         c(QPalette::Window), 11, false},
        {u"Dialogs: text fields, file lists"_s, u"text"_s, c(QPalette::Text), u"base"_s, c(QPalette::Base), 11, false},
        {u"Dialogs, message boxes: push buttons"_s, u"button text"_s, c(QPalette::ButtonText), u"button"_s,
         c(QPalette::Button), 11, false},
        {u"Dialogs: selected text, the file list's current row"_s, u"highlighted text"_s,
         c(QPalette::HighlightedText), u"highlight"_s, c(QPalette::Highlight), 11, false},
        {u"Tooltips (a cell's whole text, a button's name)"_s, u"tooltip text"_s, c(QPalette::ToolTipText),
         u"tooltip base"_s, c(QPalette::ToolTipBase), 11, false},
    };
}

QStringList ReadmeContrastRows()
{
    QFile readme(QStringLiteral(SPIELDEX_TESTDATA "/../../README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    const qsizetype start = lines.indexOf(u"## Contrast"_s);
    if (start < 0)
        return {};
    QStringList rows;
    for (const QString &line : lines.mid(start + 1)) {
        if (line.startsWith(u"#"_s))
            break;
        if (line.startsWith(u"| "_s) && !line.startsWith(u"| where"_s))
            rows << line;
    }
    return rows;
}

} // namespace

TEST(Contrast, MeasuresAsWcagDoes)
{
    // The ends and well-known pairs: black on white, the mid grey that just meets 4.5:1.
    EXPECT_DOUBLE_EQ(ContrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(qRgb(90, 90, 90), qRgb(90, 90, 90)), 1.0);
    EXPECT_NEAR(ContrastRatio(qRgb(118, 118, 118), qRgb(255, 255, 255)), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(qRgb(255, 0, 0), qRgb(255, 255, 255)), 4.00, 0.01);
    EXPECT_TRUE(Large({{}, {}, 0, {}, 0, 24, false}));
    EXPECT_TRUE(Large({{}, {}, 0, {}, 0, 19, true}));
    EXPECT_FALSE(Large({{}, {}, 0, {}, 0, 18, true}));
}

// Every text's line in the README's table says what the program's colours give; the table
// holds no line for a text the program no longer shows.
TEST(Contrast, TheReadmeListsEveryTextAsItStands)
{
    const QStringList rows = ReadmeContrastRows();
    ASSERT_FALSE(rows.isEmpty()) << "README.md has no table under \"## Contrast\"";
    std::vector<TextOn> texts = SkinTexts();
    // The style's colours are Fusion's on Linux; Windows' own are the system's to choose.
    const bool fusion = QApplication::style()->name() == u"fusion"_s;
    const std::vector<TextOn> styled = StyleTexts();
    if (fusion)
        texts.insert(texts.end(), styled.begin(), styled.end());
    for (const TextOn &t : texts) {
        const QString line = ReadmeLine(t);
        const QString start = u"| "_s + t.where + u" |"_s;
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const QString &row) { return row.startsWith(start); });
        if (found == rows.end())
            ADD_FAILURE() << "missing: " << line.toStdString();
        else
            EXPECT_EQ(*found, line) << t.where.toStdString();
    }
    EXPECT_EQ(rows.size(), qsizetype(texts.size() + (fusion ? 0 : styled.size())));
}
