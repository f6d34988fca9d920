/*
 * Builds a browser copy of the game and tips tables and puts it in place of the folder's WEB, or
 * of a given target, without leaving a half-written archive there. WriteWebArchive takes the edit
 * lock, tidies up after an interrupted run, and refuses to replace a folder that lacks the marker.
 * It then reads the tables into an Archive: games in stored order, title order and per-column
 * orders, tips grouped by title, each screenshot decoded once. Everything is written through a
 * Writer into a hidden staging folder beside the target; PutInPlace then swaps it in, and any
 * exception removes it. The review pages lay markup over the program's page picture by CSS derived
 * from PageLayout.
 */
#include "WebArchive.h"

#include "CdCheck.h"
#include "EditLock.h"
#include "ErrorText.h"
#include "FileErrors.h"
#include "FileSystem.h"
#include "InfoText.h"
#include "PageLabels.h"
#include "PageLayout.h"
#include "PageValues.h"
#include "ScreenshotFile.h"
#include "TClientDataSet.h"
#include "TableSchemas.h"
#include "UserErrors.h"
#include "Version.h"
#include "WebNames.h"
#include "WebPictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSaveFile>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <map>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace layout = PageLayout;

namespace {

// Up to this many games, index.html holds every row. Above it, only kFirstRows rows are in the
// document, the rest come from liste.js, and the part pages list all titles in chunks of
// kRowsPerPart.
constexpr int kAllRowsUpTo = 10000; // every row in the start page's document up to this
constexpr int kFirstRows = 25;      // above it: the first rows, the rest from liste.js in steps as many
constexpr int kRowsPerPart = 10000; // the part pages' rows, for reading without a script
// Written into every archive. CheckReplaceable replaces a non-empty folder only when it holds this
// file, and the check reads its time as the archive's.
const QString kMarker = u".spdexweb"_s; // says a folder is an archive this tool may replace

// ---- what is written ----

QString Html(const QString &text)
{
    // Escapes &, <, > and ", so the result is fit for text and for the double-quoted attributes
    // used throughout.
    return text.toHtmlEscaped();
}

QString TextOf(const FieldValue &value)
{
    // A null field becomes the empty string, just as an empty one does.
    return value.isNull() ? QString() : value.toText();
}

// A path for an href: each segment percent-encoded.
QString UrlPath(const QString &path)
{
    // Each segment is encoded on its own, so "/" stays a separator while spaces, "#", "%" and
    // non-ASCII letters are encoded: "DATA/a/Bild 1.png" becomes "DATA/a/Bild%201.png".
    QStringList parts = path.split(u'/');
    for (QString &part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.join(u'/');
}

// A JavaScript string literal (which is also JSON's), for the archive's script files.
QString JsString(const QString &text)
{
    QString out = u"\""_s;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += u"\\\""_s; break;
        case u'\\': out += u"\\\\"_s; break;
        case u'\n': out += u"\\n"_s; break;
        case u'\r': out += u"\\r"_s; break;
        case 0x2028: out += u"\\u2028"_s; break;
        case 0x2029: out += u"\\u2029"_s; break;
        default:
            if (c.unicode() < 0x20)
                out += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// ---- the page's geometry in CSS ----

// A share of the page in percent, rounded up a little so that a browser that cuts its
// layout units down still lands on the program's pixel.
QString Decimal(double value)
{
    // Five decimals with trailing zeros and a bare point removed: 50.0 gives "50", 0.125 gives
    // "0.125".
    QString text = QString::number(value, 'f', 5);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString Percent(int pixels, int of)
{
    // Rounded up at the fifth decimal: 1 of 480 pixels is 0.2083333 %, written "0.20834%"; 320 of
    // 640 is "50%".
    return Decimal(std::ceil(pixels * 100.0 / of * 1e5) / 1e5) + u'%';
}

// Lengths that scale with the page: 1cqw is a hundredth of its width (6.4 px at 100 %).
QString Scaled(double pixels)
{
    // 12 pixels give "1.875cqw". Zero stays a bare "0", since CSS needs no unit there.
    const QString text = Decimal(pixels / 6.4);
    return text == u"0"_s ? text : text + u"cqw"_s;
}

QString Place(const QRect &box)
{
    // Horizontal values are shares of the window's width and vertical ones of its height, so a box
    // keeps its place at any size.
    const QSize page = layout::MainWindow;
    return u"left:%1;top:%2;width:%3;height:%4;"_s.arg(Percent(box.left(), page.width()), Percent(box.top(), page.height()),
                                                       Percent(box.width(), page.width()),
                                                       Percent(box.height(), page.height()));
}

QString Colour(QRgb rgb)
{
    // Only the low 24 bits are used, so alpha is dropped; the result is six lower-case hex digits
    // with leading zeros, 0x00ff00 giving "#00ff00".
    return u"#%1"_s.arg(rgb & 0xffffff, 6, 16, QChar(u'0'));
}

// The title band's grey, darkened just enough for white bold 20-pixel letters to reach the
// 3:1 a large text needs (the program's grey gives 2.7:1); on a page scaled down so far
// that the letters no longer count as large, just enough for 4.5:1. The overall number's
// red (4:1) needs the same once its letters (20 pixels where three digits stand) shrink.
constexpr QRgb kWebTitleGrey = qRgb(148, 148, 148);
constexpr QRgb kSmallTitleGrey = qRgb(118, 118, 118);
constexpr QRgb kSmallOverallRed = qRgb(238, 0, 0);
// Bold letters count as large from 14 points (18.66 pixels) on.
int WidthWhereLargeEnds(int pixelSize)
{
    // The letters are drawn at pixelSize × width / 640. For 20 pixels: 640 × 18.67 / 20 = 597.44,
    // rounded up to 598, minus 1 gives 597, where the letters are 18.66 pixels and no longer
    // large.
    return int(std::ceil(640.0 * 18.67 / pixelSize)) - 1;
}

// A label's CSS class: by its kind and place, "l-f1" for the first fact.
QString LabelClass(const PageLabel &label)
{
    // Indices are 0-based and classes 1-based. Heading and Overall take no index, since the code
    // gives them one class each.
    switch (label.kind) {
    case PageLabelKind::Fact: return u"l-f%1"_s.arg(label.index + 1);
    case PageLabelKind::Hardware: return u"l-h%1"_s.arg(label.index + 1);
    case PageLabelKind::Heading: return u"l-wertung"_s;
    case PageLabelKind::Rating: return u"l-r%1"_s.arg(label.index + 1);
    case PageLabelKind::Overall: return u"l-spass"_s;
    }
    return {};
}

// Appended to the stylesheet resource. Boxes are in percent of the page and fonts in cqw, so
// everything scales together with the page.
QString PageGeometryCss()
{
    QString css = u"\n/* Where the program draws: written from its page geometry. */\n"_s;
    const auto rule = [&css](const QString &selector, const QString &body) { css += selector + u'{' + body + u"}\n"_s; };
    const auto font = [](int pixels, bool bold) {
        return u"font-size:%1;font-weight:%2;"_s.arg(Scaled(pixels), bold ? u"700"_s : u"400"_s);
    };
    rule(u".bild"_s, Place(layout::Screenshot));
    // The marker's box is relative to the screenshot and is moved into page coordinates.
    rule(u".marke"_s, Place(layout::FallbackMarker.translated(layout::Screenshot.topLeft())));
    rule(u"#titel"_s, Place(layout::TitleBox) + u"background:%1;%2padding-top:%3;"_s.arg(Colour(kWebTitleGrey), font(20, true), Scaled(2)));
    for (int k = 0; k < layout::FactCount; ++k)
        rule(u".w%1"_s.arg(k + 1), Place(layout::FactValue(k)) + font(12, false));
    for (int k = 0; k < layout::HardwareCount; ++k)
        rule(u".h%1"_s.arg(k + 1), Place(layout::HardwareValue(k)) + font(12, false));
    for (int row = 0; row < layout::RatingCount; ++row) {
        // The number's letters stand 2 pixels above its box, as the renderer writes them.
        rule(u".n%1"_s.arg(row + 1), Place(layout::RatingNumber(row).adjusted(0, -2, 0, 0)) + font(16, true));
        rule(u".o%1"_s.arg(row + 1), Place(layout::RatingStrip(row)) + font(16, true) +
                                         u"padding-left:%1;"_s.arg(Scaled(16)));
        // A rating row's blocks share only their top, set by .zN, while .kR sets a block's left
        // and .b its size. The block "b z2 k3" thus stands in row 2, third place, as ReviewPage
        // writes it.
        rule(u".z%1"_s.arg(row + 1), u"top:%1;"_s.arg(Percent(layout::RatingBlock(row, 1).top(), layout::MainWindow.height())));
    }
    // Raises the "--" of an unrated row by 4 pixels within its box.
    rule(u".ohne span"_s, u"position:relative;top:%1;"_s.arg(Scaled(-4)));
    const QRect block = layout::RatingBlock(0, 1);
    rule(u".b"_s, u"width:%1;height:%2;"_s.arg(Percent(block.width(), layout::MainWindow.width()),
                                               Percent(block.height(), layout::MainWindow.height())));
    for (int r = 1; r <= layout::RatingBlockCount; ++r)
        rule(u".k%1"_s.arg(r), u"left:%1;"_s.arg(Percent(layout::RatingBlock(0, r).left(), layout::MainWindow.width())));
    const QRect overallBlock = layout::OverallBlock(1);
    // The overall blocks get their own top and size; .gR then sets each one's left.
    rule(u".b.g"_s, u"top:%1;width:%2;height:%3;"_s.arg(Percent(overallBlock.top(), layout::MainWindow.height()),
                                                       Percent(overallBlock.width(), layout::MainWindow.width()),
                                                       Percent(overallBlock.height(), layout::MainWindow.height())));
    for (int r = 1; r <= layout::OverallBlockCount; ++r)
        rule(u".g%1"_s.arg(r), u"left:%1;"_s.arg(Percent(layout::OverallBlock(r).left(), layout::MainWindow.width())));
    rule(u".gr"_s, u"background:"_s + Colour(layout::LitGreen));
    rule(u".am"_s, u"background:"_s + Colour(layout::LitAmber));
    rule(u".ro"_s, u"background:"_s + Colour(layout::LitRed));
    rule(u".gesamt"_s, Place(layout::OverallNumber) + u"background:%1;%2"_s.arg(Colour(layout::OverallRed), font(26, true)));
    rule(u".gesamt.breit"_s, font(20, true) + u"padding-top:%1;"_s.arg(Scaled(1)));
    // At 597 px or less (for 20-pixel letters), the darker grey and red from above take over.
    css += u"@container (max-width:%1px){#titel{background:%2}}\n"_s.arg(WidthWhereLargeEnds(20)).arg(Colour(kSmallTitleGrey));
    css += u"@container (max-width:%1px){.gesamt{background:%2}}\n"_s.arg(WidthWhereLargeEnds(20)).arg(Colour(kSmallOverallRed));
    rule(u".gold,.platin"_s, Place(layout::AwardBadge));
    rule(u".zusatzcd"_s, Place(layout::ExtraCdBadge));
    rule(u".pfeil-l"_s, Place(layout::ArrowLeft));
    rule(u".pfeil-r"_s, Place(layout::ArrowRight));
    rule(u".k-suchen"_s, Place(layout::SearchButton));
    rule(u".k-tipps"_s, Place(layout::TipsButton));
    rule(u".k-tabelle"_s, Place(layout::ViewButton));
    rule(u".k-info"_s, Place(layout::InfoButton));
    // The labels the skin's picture leaves out, set where and as the skin draws them.
    for (const PageLabel &label : ReviewPageLabels()) {
        // Each label is a flex box: its alignment flags pick right, centre or else left, and
        // bottom, top or else middle, as the skin places the text.
        QString body = Place(label.box) + font(label.pixelSize, label.bold) + u"color:%1;display:flex;"_s.arg(Colour(label.colour));
        body += label.alignment & Qt::AlignRight ? u"justify-content:flex-end;"_s
            : label.alignment & Qt::AlignHCenter ? u"justify-content:center;"_s
                                                 : u"justify-content:flex-start;"_s;
        body += label.alignment & Qt::AlignBottom ? u"align-items:flex-end;"_s
            : label.alignment & Qt::AlignTop      ? u"align-items:flex-start;"_s
                                                  : u"align-items:center;"_s;
        if (label.capitals)
            body += u"text-transform:uppercase;"_s;
        if (label.letterSpacing != 0)
            body += u"letter-spacing:%1;"_s.arg(Scaled(label.letterSpacing));
        rule(u"."_s + LabelClass(label), body);
    }
    return css;
}

// ---- one game ----

struct Game {
    // Indexed by the field constants (kTitel, kAusgabe, ...).
    std::vector<FieldValue> values; // in the game table's field order
    QString name;                   // of its pages
    // Index into Archive::tips; a tips page is written only when it is not -1.
    int tips = -1;                  // its group of tips; -1 without
    QString screenshot;             // relative to the CD folder; empty without a screenshot
    // A screenshot code from DecodeScreenshot, ssNoFile when the file cannot be opened, and
    // ssNoName while no picture is named.
    int shown = ssNoName;           // what the program shows for it
};

QString Picture(const QString &cssClass, const QString &name, int width, int height, const QString &alt)
{
    // Names a 1x file and an @2x file under "../bilder", so it suits pages one folder below the
    // archive's root. Only alt is escaped.
    return u"<img%1 src=\"../bilder/%2.png\" srcset=\"../bilder/%2@2x.png 2x\" width=\"%3\" height=\"%4\" alt=\"%5\">"_s
        .arg(cssClass.isEmpty() ? QString() : u" class=\""_s + cssClass + u'"', name)
        .arg(width)
        .arg(height)
        .arg(Html(alt));
}

// A button of the program's page as a link (or, where it leads nowhere, as its picture).
QString Button(const QString &cssClass, const QString &picture, const QRect &box, const QString &href,
               const QString &alt, const QString &rel = {})
{
    // A button with nowhere to go is shown as its picture with an empty alt, and is no link; a
    // game without tips, for one, gets a dead tips button.
    if (href.isEmpty())
        return Picture(cssClass, picture, box.width(), box.height(), QString());
    return u"<a class=\"%1\" href=\"%2\"%3>%4</a>"_s.arg(cssClass, href, rel.isEmpty() ? QString() : u" rel=\""_s + rel + u'"',
                                                       Picture(QString(), picture, box.width(), box.height(), alt));
}

// `root` reaches the archive's root from the page: "" for top pages, "../" for pages one folder
// down. `extra` goes before the deferred script.
QString Head(const QString &title, const QString &root, const QString &extra = {})
{
    return u"<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
           u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"_s +
        Html(title) + u"</title>\n<link rel=\"icon\" href=\""_s + root + u"bilder/spieldex.png\">\n<link rel=\"stylesheet\" href=\""_s +
        root + u"spieldex.css\">\n"_s + extra +
        u"<script src=\""_s + root + u"spieldex.js\" defer></script>\n</head>\n"_s;
}

QString GameName(const Game &game)
{
    // "Title – Ausgabe N" when the issue is not empty; otherwise the display title alone.
    const QString issue = TextOf(game.values[kAusgabe]);
    return issue.isEmpty() ? DisplayTitle(game.values[kTitel]) : DisplayTitle(game.values[kTitel]) + u" – Ausgabe "_s + issue;
}

struct Neighbours {
    // Each one is null where there is none, such as previous for the first game; first and last
    // are the ends of the title order.
    const Game *first, *previous, *next, *last;
};

QString ReviewPage(const Game &game, const Neighbours &near, const QString &dataRoot)
{
    const auto href = [](const Game *other) { return other ? other->name + u".html"_s : QString(); };
    QString extra;
    if (near.previous)
        extra += u"<link rel=\"prev\" href=\"%1\">\n"_s.arg(href(near.previous));
    if (near.next)
        extra += u"<link rel=\"next\" href=\"%1\">\n"_s.arg(href(near.next));
    QString page = Head(GameName(game) + u" – Spieldex"_s, u"../"_s, extra);
    page += u"<body class=\"test\">\n<main>\n<div class=\"seite\">\n"_s;
    page += u"<img class=\"hg\" src=\"../bilder/seite.png\" srcset=\"../bilder/seite@2x.png 2x\" width=\"640\" height=\"480\" alt=\"\">\n"_s;
    const QString title = DisplayTitle(game.values[kTitel]);
    // The heading holds the title as stored. When that is blank, the display title is added in a
    // span of class vh, so the heading is not empty.
    page += u"<h1 id=\"titel\">"_s + Html(TextOf(game.values[kTitel])) +
        (TextOf(game.values[kTitel]).trimmed().isEmpty() ? u"<span class=\"vh\">"_s + Html(title) + u"</span>"_s : QString()) + u"</h1>\n"_s;

    if (game.shown == ssShown) {
        page += u"<img class=\"bild\" src=\"%1\" width=\"320\" height=\"240\" alt=\"%2\">\n"_s.arg(
            UrlPath(dataRoot + game.screenshot), Html(ScreenshotWords(ssShown, title)));
    } else {
        const QString alt = ScreenshotWords(game.shown, title);
        page += u"<img class=\"bild\" src=\"../bilder/ersatzbild.png\" srcset=\"../bilder/ersatzbild@2x.png 2x\" width=\"320\" height=\"240\" alt=\"%1\">\n"_s
                    .arg(Html(alt));
        // A coloured marker for each reason except "no picture named".
        if (game.shown != ssNoName)
            page += u"<span class=\"marke\" style=\"background:%1\"></span>\n"_s.arg(Colour(MarkerColour(game.shown)));
    }

    // The facts and the hardware, each value under its label; then the ratings.
    // Each label's term, made once for all pages.
    static const std::map<std::pair<PageLabelKind, int>, QString> terms = [] {
        std::map<std::pair<PageLabelKind, int>, QString> made;
        for (const PageLabel &l : ReviewPageLabels())
            made[{l.kind, l.index}] = u"<dt class=\"label %1\">%2</dt>"_s.arg(LabelClass(l), Html(l.text));
        return made;
    }();
    const auto label = [](PageLabelKind kind, int index) { return terms.at({kind, index}); };
    // Fact k goes into box .w(k+1) under fact label k, in this order.
    static const std::array<GameField, 6> facts = {kHersteller, kTestver, kBetriebs, kSprache, kMultiplayt, kDdkarte};
    page += u"<dl class=\"ebene\">\n"_s;
    for (int k = 0; k < layout::FactCount; ++k)
        page += label(PageLabelKind::Fact, k) +
            u"<dd class=\"wert w%1\">%2</dd>\n"_s.arg(k + 1).arg(Html(TextOf(game.values[facts[size_t(k)]])));
    for (int k = 0; k < layout::HardwareCount; ++k)
        page += label(PageLabelKind::Hardware, k) +
            u"<dd class=\"wert h%1\">%2</dd>\n"_s.arg(k + 1).arg(Html(TextOf(game.values[k == 0 ? kHardwarem : kHardwaree])));
    page += u"</dl>\n<h2 class=\"label l-wertung\">Wertung</h2>\n<dl class=\"ebene\">\n"_s;

    static const std::array<GameField, 6> ratings = {kGrafik, kSound, kEinstieg, kKomplexi, kSteuerung, kMultiplay};
    QString blocks;
    for (int row = 0; row < layout::RatingCount; ++row) {
        const quint32 rating = RowRating(game.values[ratings[size_t(row)]]);
        page += label(PageLabelKind::Rating, row);
        // Values up to 100 show their number and lit blocks; anything else shows "--" with no
        // blocks.
        if (rating <= 100) {
            page += u"<dd class=\"zahl n%1\">%2<span class=\"vh\">%3</span></dd>\n"_s.arg(row + 1).arg(rating).arg(OutOfHundredWords());
            for (int r = 1; r <= RatingBlocksLit(rating); ++r) {
                const BlockLight light = RatingBlockLight(r);
                // Blocks are collected apart from the list and written after it in one div hidden
                // from assistive technology; each one's class names its row, place and colour.
                blocks += u"<i class=\"b z%1 k%2 %3\"></i>"_s.arg(row + 1).arg(r).arg(
                    light == BlockLight::Green ? u"gr"_s : light == BlockLight::Amber ? u"am"_s : u"ro"_s);
            }
        } else {
            page += u"<dd class=\"ohne o%1\"><span aria-hidden=\"true\">--</span><span class=\"vh\">%2</span></dd>\n"_s.arg(row + 1).arg(NoRatingWords());
        }
    }
    const FieldValue &overall = game.values[kWertung];
    page += label(PageLabelKind::Overall, 0);
    if (overall.isNull()) {
        page += u"<dd class=\"gesamt leer\"><span class=\"vh\">%1</span></dd>\n"_s.arg(NoRatingWords());
    } else {
        const QString text = TextOf(overall);
        const std::optional<quint32> number = RatingForm(overall);
        // Three characters or more (such as "100") add " breit" for the smaller font. The words
        // "of hundred" are added only when the value reads as a number up to 100.
        page += u"<dd class=\"gesamt%1\">%2%3</dd>\n"_s.arg(text.size() >= 3 ? u" breit"_s : QString(), Html(text),
                                                          number && *number <= 100 ? u"<span class=\"vh\">"_s + OutOfHundredWords() + u"</span>"_s : QString());
    }
    page += u"</dl>\n"_s;
    for (int r = 1; r <= OverallBlocksLit(overall); ++r) {
        const BlockLight light = OverallBlockLight(r);
        blocks += u"<i class=\"b g g%1 %2\"></i>"_s.arg(r).arg(
            light == BlockLight::Green ? u"gr"_s : light == BlockLight::Amber ? u"am"_s : u"ro"_s);
    }
    page += u"<div class=\"ebene\" aria-hidden=\"true\">"_s + blocks + u"</div>\n"_s;

    // The badges, as the program shows them: gold for exactly "GA", platinum for any other mark.
    const Award award = AwardOf(game.values[kExtras]);
    if (award == Award::Gold)
        page += Picture(u"gold"_s, u"gold"_s, layout::AwardBadge.width(), layout::AwardBadge.height(), AwardName(award)) + u'\n';
    else if (award == Award::Platinum)
        page += Picture(u"platin"_s, u"platin"_s, layout::AwardBadge.width(), layout::AwardBadge.height(), AwardName(award)) + u'\n';
    if (OnExtraCd(game.values[kZusatzcd]))
        page += Picture(u"zusatzcd"_s, u"zusatzcd"_s, layout::ExtraCdBadge.width(), layout::ExtraCdBadge.height(),
                        ExtraCdName()) + u'\n';

    // The page's buttons, where the program has them.
    page += Button(u"pfeil-l"_s, u"pfeil-links"_s, layout::ArrowLeft, href(near.previous),
                   near.previous ? u"Voriges Spiel: "_s + DisplayTitle(near.previous->values[kTitel]) : QString(), u"prev"_s) + u'\n';
    page += Button(u"pfeil-r"_s, u"pfeil-rechts"_s, layout::ArrowRight, href(near.next),
                   near.next ? u"Nächstes Spiel: "_s + DisplayTitle(near.next->values[kTitel]) : QString(), u"next"_s) + u'\n';
    page += Button(u"k-suchen"_s, u"suchen"_s, layout::SearchButton, u"../index.html#suche"_s, u"Suchen"_s) + u'\n';
    // The tips button leads somewhere only when a tips page is written, which WriteAll decides by
    // the same test.
    page += Button(u"k-tipps"_s, u"tipps"_s, layout::TipsButton, game.tips >= 0 ? u"../tipps/"_s + game.name + u".html"_s : QString(),
                   u"Tipps"_s) + u'\n';
    page += Button(u"k-tabelle"_s, u"tabelle"_s, layout::ViewButton, u"../index.html"_s, u"Tabelle aller Spiele"_s) + u'\n';
    page += Button(u"k-info"_s, u"info"_s, layout::InfoButton, u"../info.html"_s, u"Info"_s) + u'\n';
    page += u"</div>\n"_s;

    // The same ways as links of their own, with the first and the last game.
    const auto item = [&game](const Game *to, const QString &text, const QString &key) {
        if (!to)
            return u"<li>%1</li>"_s.arg(text);
        return u"<li><a href=\"%1.html\" data-taste=\"%2\"%3>%4</a></li>"_s.arg(to->name, key,
                                                                               to == &game ? u" aria-current=\"page\""_s : QString(), text);
    };
    page += u"<nav class=\"blaettern\" aria-label=\"Blättern\"><ul>"_s;
    page += item(near.first, u"Erstes Spiel"_s, u"first"_s);
    page += item(near.previous, u"Voriges Spiel"_s, u"prev"_s);
    page += item(near.next, u"Nächstes Spiel"_s, u"next"_s);
    page += item(near.last, u"Letztes Spiel"_s, u"last"_s);
    page += u"<li><a href=\"../index.html\">Alle Spiele</a></li>"_s;
    if (game.tips >= 0)
        page += u"<li><a href=\"../tipps/%1.html\">Tipps zu diesem Spiel</a></li>"_s.arg(game.name);
    page += u"<li><a href=\"../info.html\">Info</a></li></ul></nav>\n</main>\n</body>\n</html>\n"_s;
    return page;
}

// ---- writing ----

class Writer {
public:
    // Every path given to the methods is relative to `root`; the count covers files written,
    // copies included.
    explicit Writer(const QString &root) : root_(root) {}

    void Folder(const QString &relative)
    {
        if (!QDir(root_).mkpath(relative))
            throw EUserError(u"Der Ordner %1 kann nicht angelegt werden."_s.arg(QDir(root_).filePath(relative)));
    }

    void File(const QString &relative, const QByteArray &bytes)
    {
        QFile file(QDir(root_).filePath(relative));
        // A short write or a failed flush throws, with the system's reason; the file closes when
        // `file` goes out of scope.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            throw EUserError(u"Die Datei %1 kann nicht geschrieben werden: %2."_s.arg(file.fileName(), FileErrorText(file)));
        ++files_;
    }
    void Text(const QString &relative, const QString &text) { File(relative, text.toUtf8()); }

    void Copy(const QString &from, const QString &relative)
    {
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly))
            throw EUserError(u"Die Datei %1 kann nicht gelesen werden: %2."_s.arg(from, FileErrorText(source)));
        const QString to = QDir(root_).filePath(relative);
        // The target's parent folders are made first, for copies into nested paths such as a
        // screenshot under DATA/. A failure here shows up as File's error.
        QDir().mkpath(QFileInfo(to).path());
        File(relative, source.readAll());
    }

    int Files() const { return files_; }

private:
    QString root_;
    int files_ = 0;
};

// Reads the named part from the Qt resources under ":/web/"; a missing part throws.
QString Resource(const QString &name)
{
    QFile file(u":/web/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        throw EUserError(u"Dem Programm fehlt sein Bestandteil %1."_s.arg(name));
    return QString::fromUtf8(file.readAll());
}

// Each character the program's comparison without regard to case takes for another, as
// JavaScript reads it: Qt's own simple case folding, the one the program compares with.
QString FoldingScript()
{
    // Every code point outside the surrogate range is tried, each one whose fold differs giving
    // one "code:folded" pair; 'A' gives "65:97". The result, "var SPIELDEX_FALTUNG={...};", comes
    // in front of spieldex.js.
    QString map = u"var SPIELDEX_FALTUNG={"_s;
    bool first = true;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const char32_t folded = QChar::toCaseFolded(c);
        if (folded == c)
            continue;
        map += (first ? u""_s : u","_s) + QString::number(c) + u':' + QString::number(folded);
        first = false;
    }
    return map + u"};\n"_s;
}

// Sets the table's index as a side effect, so each call replaces the one before. order[k] is the
// stored position of the k-th record in the index's order.
std::vector<int> OrderBy(TClientDataSet &table, const QString &fields)
{
    table.SetIndexFieldNames(fields);
    std::vector<int> order(size_t(table.RecordCount()));
    for (int row = 0; row < table.RecordCount(); ++row)
        order[size_t(row)] = table.StoredPositionAt(row);
    return order;
}

// On the sortable start page each heading carries its field's name for the script, and the title
// column is marked ascending, matching the rows' initial title order.
QString TableHead(bool sortable)
{
    QString head = u"<thead><tr>"_s;
    for (const TableField &field : GameTable()) {
        head += sortable ? u"<th scope=\"col\" data-feld=\"%1\"%2>%3</th>"_s.arg(
                               field.def.name, field.def.name == GameFieldName(kTitel) ? u" aria-sort=\"ascending\""_s : QString(),
                               Html(field.title))
                         : u"<th scope=\"col\">%1</th>"_s.arg(Html(field.title));
    }
    return head + u"</tr></thead>\n"_s;
}

QString TableRow(const Game &game, const QString &pages)
{
    // A null title is flagged on its row, which tells it apart from an empty one.
    QString row = game.values[kTitel].isNull() ? u"<tr class=\"null\">"_s : u"<tr>"_s;
    const QString title = TextOf(game.values[kTitel]);
    // The first cell is the title as a link to the game's page. A blank title keeps its raw text
    // in data-titel while the display title is shown. The cells after it start at field 1, taking
    // field 0 for the title.
    row += u"<td><a href=\"%1%2.html\"%3>%4</a></td>"_s.arg(pages, game.name,
                                                         title.trimmed().isEmpty() ? u" data-titel=\"%1\""_s.arg(Html(title)) : QString(),
                                                         Html(DisplayTitle(game.values[kTitel])));
    for (size_t f = 1; f < game.values.size(); ++f)
        row += u"<td>"_s + Html(TextOf(game.values[f])) + u"</td>"_s;
    return row + u"</tr>\n"_s;
}

struct Archive {
    std::vector<Game> games;         // in stored order
    // titleOrder[k] is the stored position of the k-th game by title.
    std::vector<int> titleOrder;     // stored positions in title order
    // Indexed by field; the title field's entry stays empty, since titleOrder serves for it.
    std::vector<std::vector<int>> orders; // per field: stored positions as a click on its title sorts
    // Each group belongs to one tip title; Game::tips points into it.
    std::vector<std::vector<std::vector<FieldValue>>> tips; // groups of tips, each in the tips window's order
    // Handed back to the caller in the outcome and not written into the archive.
    QStringList warnings;
};

void WriteStartPage(Writer &out, const Archive &archive)
{
    const int count = int(archive.titleOrder.size());
    // Up to kAllRowsUpTo games the start page is complete and needs neither liste.js nor part
    // pages.
    const bool whole = count <= kAllRowsUpTo;
    QString page = Head(u"Spieldex – alle Tests"_s, QString(),
                        (whole ? QString() : u"<script src=\"liste.js\" defer></script>\n"_s) +
                            u"<script src=\"ordnung.js\" defer></script>\n"_s);
    page += u"<body class=\"start\">\n<header class=\"kopf\"><h1>" SPIELDEX_APPLICATION_TITLE u": alle Tests</h1>\n"_s
            u"<p>Ein Klick auf einen Titel zeigt den Test, ein Klick auf eine Spaltenüberschrift sortiert die Tabelle. "
            u"<a href=\"info.html\">Info</a></p></header>\n<main>\n"_s
            u"<form class=\"suche\" role=\"search\"><label for=\"suche\">Titel beginnt mit:</label>"
            u"<input id=\"suche\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\"></form>\n"_s;
    page += u"<p id=\"anzahl\" role=\"status\">%1</p>\n"_s.arg(count == 1 ? u"1 Spiel"_s : QLocale(QLocale::German).toString(count) + u" Spiele"_s);
    page += u"<noscript><p class=\"hinweis\">Sortieren und Suchen brauchen JavaScript; jeder Test ist über seinen Titel erreichbar.</p></noscript>\n"_s;
    if (!whole) {
        page += u"<p class=\"hinweis\">Die Tabelle zeigt die Spiele in Stücken zu %1; die Suche findet jedes. Alle Titel "
                u"in Teilen zu je %2, zum Suchen mit der Suchfunktion des Browsers:</p>\n<ul class=\"teile\">"_s.arg(kFirstRows).arg(
                    QLocale(QLocale::German).toString(kRowsPerPart));
        // One link per part: 25,001 games make three parts, rows 0–9,999, 10,000–19,999 and
        // 20,000–25,000. Each link shows the first and last title of its part.
        for (int part = 0; part * kRowsPerPart < count; ++part) {
            const Game &from = archive.games[size_t(archive.titleOrder[size_t(part * kRowsPerPart)])];
            const Game &to = archive.games[size_t(archive.titleOrder[size_t(std::min(count, (part + 1) * kRowsPerPart) - 1)])];
            // Part numbers are padded to three digits: "teil-001.html".
            page += u"<li><a href=\"liste/teil-%1.html\">Teil %2: %3 bis %4</a></li>"_s.arg(part + 1, 3, 10, QChar(u'0'))
                        .arg(part + 1)
                        .arg(Html(DisplayTitle(from.values[kTitel])), Html(DisplayTitle(to.values[kTitel])));
        }
        page += u"</ul>\n"_s;
    }
    page += u"<div class=\"tabelle\" role=\"region\" aria-label=\"Alle Spiele\" tabindex=\"0\">\n"
            u"<table id=\"spiele\" data-spiele=\"%1\">\n<caption class=\"vh\">Alle Spiele, nach Titel sortiert</caption>\n"_s.arg(count);
    page += TableHead(true) + u"<tbody>\n"_s;
    const int inDocument = whole ? count : kFirstRows;
    for (int k = 0; k < std::min(count, inDocument); ++k)
        page += TableRow(archive.games[size_t(archive.titleOrder[size_t(k)])], u"spiele/"_s);
    page += u"</tbody>\n</table>\n</div>\n"_s;
    if (!whole)
        page += u"<button type=\"button\" id=\"mehr\" hidden>Weitere Spiele zeigen</button>\n"_s;
    page += u"</main>\n</body>\n</html>\n"_s;
    out.Text(u"index.html"_s, page);

    if (whole)
        return;
    // The rest of the rows, for the script: each game's title (for the search), then one
    // text of its page's name and its cells as the document shows them, separated by "<",
    // which no escaped text holds; so the page keeps two texts a game, not twenty-five.
    QString list = u"var SPIELDEX_LISTE=["_s;
    for (int k = kFirstRows; k < count; ++k) {
        const Game &game = archive.games[size_t(archive.titleOrder[size_t(k)])];
        QString cells = game.name + u'<' + Html(DisplayTitle(game.values[kTitel]));
        for (size_t f = 1; f < game.values.size(); ++f)
            cells += u'<' + Html(TextOf(game.values[f]));
        // A flat array of pairs, title then cells, for each game after the first kFirstRows: [t25,
        // c25, t26, c26, ...]. A null title is written as null, so the script can tell it from an
        // empty one.
        list += (k == kFirstRows ? u""_s : u",\n"_s) +
            (game.values[kTitel].isNull() ? u"null"_s : JsString(game.values[kTitel].toText())) + u',' + JsString(cells);
    }
    out.Text(u"liste.js"_s, list + u"];\n"_s);
    out.Folder(u"liste"_s);
    // Rounded up: 25,001 games and 10,000 a part give 3.
    const int parts = (count + kRowsPerPart - 1) / kRowsPerPart;
    for (int part = 0; part < parts; ++part) {
        QString text = Head(u"Spieldex – alle Tests, Teil %1 von %2"_s.arg(part + 1).arg(parts), u"../"_s);
        text += u"<body class=\"teil\">\n<header class=\"kopf\"><h1>Alle Tests, Teil %1 von %2</h1>\n<p><a href=\"../index.html\">Zur Startseite</a>"_s
                    .arg(part + 1)
                    .arg(parts);
        if (part > 0)
            text += u" · <a href=\"teil-%1.html\" rel=\"prev\">Voriger Teil</a>"_s.arg(part, 3, 10, QChar(u'0'));
        if (part + 1 < parts)
            text += u" · <a href=\"teil-%1.html\" rel=\"next\">Nächster Teil</a>"_s.arg(part + 2, 3, 10, QChar(u'0'));
        text += u"</p></header>\n<main>\n<div class=\"tabelle\" role=\"region\" aria-label=\"Spiele dieses Teils\" tabindex=\"0\">\n<table>\n"_s +
            TableHead(false) + u"<tbody>\n"_s;
        for (int k = part * kRowsPerPart; k < std::min(count, (part + 1) * kRowsPerPart); ++k)
            text += TableRow(archive.games[size_t(archive.titleOrder[size_t(k)])], u"../spiele/"_s);
        out.Text(u"liste/teil-%1.html"_s.arg(part + 1, 3, 10, QChar(u'0')), text + u"</tbody>\n</table>\n</div>\n</main>\n</body>\n</html>\n"_s);
    }
}

// The cells follow TipsTable's field order, and the rows the order of the group, which ReadArchive
// builds in the tips window's order.
void WriteTipsPage(Writer &out, const Game &game, const std::vector<std::vector<FieldValue>> &tips)
{
    QString page = Head(u"Tipps zu "_s + GameName(game) + u" – Spieldex"_s, u"../"_s);
    page += u"<body class=\"tipps\">\n<header class=\"kopf\"><h1>Tipps &amp; Tricks: %1</h1>\n"
            u"<p><a href=\"../spiele/%2.html\">Zurück zum Test</a> · <a href=\"../index.html\">Alle Spiele</a></p></header>\n<main>\n"
            u"<div class=\"tabelle\" role=\"region\" aria-label=\"Tipps\" tabindex=\"0\">\n<table>\n<thead><tr>"_s.arg(
                Html(DisplayTitle(game.values[kTitel])), game.name);
    for (const TableField &field : TipsTable())
        page += u"<th scope=\"col\">"_s + Html(field.title) + u"</th>"_s;
    page += u"</tr></thead>\n<tbody>\n"_s;
    for (const std::vector<FieldValue> &tip : tips) {
        page += u"<tr>"_s;
        for (const FieldValue &value : tip)
            page += u"<td>"_s + Html(TextOf(value)) + u"</td>"_s;
        page += u"</tr>\n"_s;
    }
    out.Text(u"tipps/"_s + game.name + u".html"_s, page + u"</tbody>\n</table>\n</div>\n</main>\n</body>\n</html>\n"_s);
}

void WriteInfoPage(Writer &out)
{
    QString page = Head(u"Spieldex: Info"_s, QString());
    page += u"<body class=\"info\">\n<main>\n<h1>Spieldex: Info</h1>\n<pre>"_s + Html(InfoLines().join(u'\n')) +
        u"</pre>\n<p><a href=\"index.html\">Zur Startseite</a></p>\n</main>\n</body>\n</html>\n"_s;
    out.Text(u"info.html"_s, page);
}

// ---- putting the archive in its place ----

bool RemoveTree(const QString &path)
{
    // Nothing there counts as success.
    return !QFileInfo::exists(path) || QDir(path).removeRecursively();
}

// Where the old archive steps aside while the new one takes its name.
QString AsideOf(const QString &place)
{
    // "/cd/WEB" gives "/cd/.WEB-alt": hidden, and beside the archive so that a rename suffices.
    return QFileInfo(place).path() + u"/."_s + QFileInfo(place).fileName() + u"-alt"_s;
}

// The old archive goes only once the new one stands complete beside it.
void PutInPlace(const QString &staging, const QString &place)
{
    const QByteArray from = QFile::encodeName(staging), to = QFile::encodeName(place);
    // With no archive in place, a plain rename makes the staging folder the archive.
    if (!QFileInfo::exists(place)) {
        if (std::rename(from.constData(), to.constData()) != 0)
            throw EUserError(u"Das Web-Archiv kann nicht nach %1 gebracht werden: %2."_s.arg(place, SystemErrorText(errno)));
    } else if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0) {
        // Without an exchange in one step: the old archive steps aside first, and comes back
        // at the next run should this one die in between.
        const QString aside = AsideOf(place);
        // The aside name must be free, since a rename onto a non-empty folder fails.
        RemoveTree(aside);
        if (std::rename(to.constData(), QFile::encodeName(aside).constData()) != 0)
            throw EUserError(u"Das alte Web-Archiv %1 kann nicht ersetzt werden: %2."_s.arg(place, SystemErrorText(errno)));
        if (std::rename(from.constData(), to.constData()) != 0) {
            const int error = errno;
            // Tries to put the old archive back; should that fail too, TidyUp restores it on the
            // next run.
            std::rename(QFile::encodeName(aside).constData(), to.constData());
            throw EUserError(u"Das Web-Archiv kann nicht nach %1 gebracht werden: %2."_s.arg(place, SystemErrorText(error)));
        }
        RemoveTree(aside);
        // FlushToMedium is given the parent folder, whose entries the renames changed.
        FlushToMedium(QFileInfo(place).path());
        return;
    }
    FlushToMedium(QFileInfo(place).path());
    RemoveTree(staging); // now the old archive
}

// What an earlier run left when it was stopped: its unfinished archive, or the old archive
// stepped aside.
void TidyUp(const QString &place)
{
    const QString parent = QFileInfo(place).path(), base = QFileInfo(place).fileName();
    const QString aside = AsideOf(place);
    // A place without an archive but with an aside folder means a run stopped between the two
    // renames, so the old archive is restored.
    if (!QFileInfo::exists(place) && QFileInfo(aside).isDir())
        std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(place).constData());
    // Every ".NAME-neu-*" staging folder is removed, whatever process ID it carries.
    const QStringList leftovers = QDir(parent).entryList({u"."_s + base + u"-neu-*"_s}, QDir::Dirs | QDir::Hidden);
    for (const QString &leftover : leftovers)
        RemoveTree(QDir(parent).filePath(leftover));
}

// Refuses to replace a folder that holds anything but an archive of this tool's.
void CheckReplaceable(const QString &place)
{
    const QFileInfo info(place);
    if (!info.exists())
        return;
    if (!info.isDir())
        throw EUserError(u"%1 ist eine Datei, kein Ordner; sie wird nicht ersetzt."_s.arg(place));
    // An empty folder may always be replaced.
    if (QDir(place).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return;
    // A non-empty folder without the marker is refused, so a folder of the reader's own named WEB
    // is never lost.
    if (!QFileInfo::exists(QDir(place).filePath(kMarker)))
        throw EUserError(u"Der Ordner %1 ist nicht leer und kein Web-Archiv des Spieldex; er wird nicht überschrieben."_s.arg(place));
}

Archive ReadArchive(const QString &folder)
{
    Archive archive;
    TClientDataSet games;
    games.LoadFromFile(QDir(folder).filePath(kGameTableFile));
    games.Open();
    const int count = games.RecordCount();
    archive.games.resize(static_cast<size_t>(count));
    std::vector<FieldValue> titles(static_cast<size_t>(count)), issues(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        archive.games[size_t(row)].values = games.RowValues(row);
        titles[size_t(row)] = archive.games[size_t(row)].values[kTitel];
        issues[size_t(row)] = archive.games[size_t(row)].values[kAusgabe];
    }
    // The same naming the check uses to look for each game's page, given titles and issues in
    // stored order.
    const std::vector<QString> names = WebPageNames(titles, issues);
    for (int k = 0; k < count; ++k)
        archive.games[size_t(k)].name = names[size_t(k)];
    archive.titleOrder = OrderBy(games, GameFieldName(kTitel));
    archive.orders.resize(kGameFieldCount);
    for (int f = 0; f < kGameFieldCount; ++f)
        if (f != kTitel)
            archive.orders[size_t(f)] = OrderBy(games, GameFieldName(GameField(f)) + u';' + GameFieldName(kTitel));

    // The tips window's order: by title, each game's tips in stored order.
    const QString tipsFile = QDir(folder).filePath(kTipsTableFile);
    if (QFileInfo::exists(tipsFile)) {
        TClientDataSet tips;
        tips.LoadFromFile(tipsFile);
        tips.Open();
        // Indexed by tip title, so the groups come out in title order and each group's tips in the
        // order the index leaves them.
        tips.SetIndexFieldNames(TipFieldName(kTipTitel));
        QHash<QString, int> groups;
        for (int row = 0; row < tips.RecordCount(); ++row) {
            std::vector<FieldValue> tip = tips.RowValues(row);
            const FieldValue &title = tip[kTipTitel];
            // The prefix tells a null title ("\x01") from any text, the empty one included
            // ("\x02"), so null and empty titles form different groups, and a game finds its group
            // by the same key.
            const QString key = title.isNull() ? u"\x01"_s : u"\x02"_s + title.toText();
            auto group = groups.find(key);
            if (group == groups.end()) {
                group = groups.insert(key, int(archive.tips.size()));
                archive.tips.emplace_back();
            }
            archive.tips[size_t(*group)].push_back(std::move(tip));
        }
        for (Game &game : archive.games) {
            const FieldValue &title = game.values[kTitel];
            game.tips = groups.value(title.isNull() ? u"\x01"_s : u"\x02"_s + title.toText(), -1);
        }
    } else {
        archive.warnings << u"Die Tipptabelle %1 fehlt: das Archiv hat keine Tipps."_s.arg(kTipsTableFile);
    }

    // Each screenshot checked as the program would show it, once per file.
    QHash<QString, int> shown;
    for (Game &game : archive.games) {
        const FieldValue &picture = game.values[kBildname];
        // A null or empty picture name leaves the game without a screenshot, and shown stays
        // ssNoName.
        if (picture.isNull() || picture.toText().isEmpty())
            continue;
        game.screenshot = u"DATA/"_s + PictureKey(game.values[kAusgabe]) + u'/' + picture.toText();
        // Keyed by path, so a screenshot shared by several games is opened and decoded once.
        auto known = shown.constFind(game.screenshot);
        if (known == shown.constEnd()) {
            int code = ssNoFile;
            // A file that cannot be opened keeps ssNoFile; one that opens gets DecodeScreenshot's
            // code.
            if (std::FILE *file = std::fopen(QFile::encodeName(QDir(folder).filePath(game.screenshot)).constData(), "rb")) {
                QImage bitmap;
                code = DecodeScreenshot(file, bitmap);
                std::fclose(file);
            }
            known = shown.insert(game.screenshot, code);
        }
        game.shown = *known;
    }
    return archive;
}

void WriteAll(Writer &out, const Archive &archive, const WebArchiveOptions &options, const QString &dataRoot)
{
    out.Folder(u"spiele"_s);
    out.Folder(u"tipps"_s);
    out.Folder(u"bilder"_s);
    out.Text(kMarker, u"Web-Archiv des Spieldex, geschrieben von spdexweb; wird bei jedem Lauf ganz ersetzt.\n"_s);

    QString css = Resource(u"spieldex.css"_s);
    // Inside the CD, WEB's stylesheet reaches the CD's own fonts folder at "../fonts/"; a separate
    // target carries its fonts in "fonts/" beside the stylesheet.
    css.replace(u"@SCHRIFTEN@"_s, options.target.isEmpty() ? u"../fonts/"_s : u"fonts/"_s);
    out.Text(u"spieldex.css"_s, css + PageGeometryCss());
    out.Text(u"spieldex.js"_s, FoldingScript() + Resource(u"spieldex.js"_s));
    // Each picture in both scales, under the file name it has at its source.
    for (const QStringView name : WebPictures::Names)
        for (const int scale : {1, 2})
            out.Copy(WebPictures::Path(name, scale), u"bilder/"_s + QFileInfo(WebPictures::Path(name, scale)).fileName());
    out.Copy(WebPictures::Icon.toString(), u"bilder/spieldex.png"_s);

    const int count = int(archive.games.size());
    int done = 0;
    const int total = count + 1;
    WriteStartPage(out, archive);
    WriteInfoPage(out);

    // Each column's order, as the program's table view sorts by a click on its title: the
    // rows (counted in title order) as 32-bit numbers, little-endian, in base64, which a
    // script turns into a typed array in a moment.
    std::vector<quint32> rank(static_cast<size_t>(count));
    // rank maps a stored position to its place by title: titleOrder {2, 0, 1} gives rank[2] = 0,
    // rank[0] = 1 and rank[1] = 2.
    for (int k = 0; k < count; ++k)
        rank[size_t(archive.titleOrder[size_t(k)])] = quint32(k);
    QString orders = u"var SPIELDEX_ORDNUNG={"_s;
    bool first = true;
    for (int f = 0; f < kGameFieldCount; ++f) {
        if (f == kTitel)
            continue;
        QByteArray bytes;
        bytes.reserve(count * 4);
        for (const int stored : archive.orders[size_t(f)]) {
            // Each entry is the row's rank in four bytes, lowest first: rank 258 gives 02 01 00
            // 00.
            const quint32 row = rank[size_t(stored)];
            for (int shift = 0; shift < 32; shift += 8)
                bytes.append(char((row >> shift) & 0xff));
        }
        orders += (first ? u""_s : u",\n"_s) + JsString(GameFieldName(GameField(f))) + u':' +
            JsString(QString::fromLatin1(bytes.toBase64()));
        first = false;
    }
    out.Text(u"ordnung.js"_s, orders + u"};\n"_s);

    // Review pages are written in title order, so a page's neighbours are its neighbours by title;
    // `at` gives null past either end.
    for (int k = 0; k < count; ++k) {
        const Game &game = archive.games[size_t(archive.titleOrder[size_t(k)])];
        const auto at = [&](int position) -> const Game * {
            return position >= 0 && position < count ? &archive.games[size_t(archive.titleOrder[size_t(position)])] : nullptr;
        };
        out.Text(u"spiele/"_s + game.name + u".html"_s, ReviewPage(game, {at(0), at(k - 1), at(k + 1), at(count - 1)}, dataRoot));
        if (game.tips >= 0)
            WriteTipsPage(out, game, archive.tips[size_t(game.tips)]);
        // Counts only when a progress function is set, and reports every 1000 games.
        if (options.progress && (++done % 1000 == 0))
            options.progress(done, total);
    }
}

// The CD's one page for every system: opened with a double-click, it leads into WEB/.
void WriteRootPage(const QString &folder)
{
    // The refresh sends a browser straight into WEB; the link serves one that ignores it.
    const QString page =
        u"<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        u"<title>Spieldex: Testberichte im Browser</title>\n<link rel=\"icon\" href=\"WEB/bilder/spieldex.png\">\n"
        u"<meta http-equiv=\"refresh\" content=\"0; url=WEB/index.html\">\n"
        u"<style>html{background:#3a0a12;color:#faf0d6;font-family:\"Liberation Sans\",Arial,sans-serif}"
        u"body{max-width:40em;margin:2em auto;padding:0 1em}a{color:#ffdc78}</style>\n</head>\n<body>\n<main>\n"
        u"<h1>Spieldex: Testberichte im Browser</h1>\n"
        u"<p><a href=\"WEB/index.html\">Alle Tests dieser CD öffnen</a></p>\n"
        u"<p>Die Tests stehen im Ordner WEB und lassen sich mit jedem Browser lesen, auch ohne Internet.</p>\n"
        u"</main>\n</body>\n</html>\n"_s;
    // The commit replaces the old file only once the new one is complete; a failure leaves the
    // previous page as it was.
    QSaveFile file(QDir(folder).filePath(kRootPage));
    const QByteArray bytes = page.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EUserError(u"Die Startseite %1 kann nicht geschrieben werden: %2."_s.arg(file.fileName(), FileErrorText(file)));
}

} // namespace

WebArchiveOutcome WriteWebArchive(const WebArchiveOptions &options)
{
    const QString folder = QDir(options.folder).absolutePath();
    if (const QString problem = CdFolderProblem(folder); !problem.isEmpty())
        throw EUserError(problem);
    // By default the archive is WEB in the CD folder; a target elsewhere gets a self-contained
    // archive.
    const QString place = options.target.isEmpty() ? QDir(folder).filePath(u"WEB"_s) : QDir(options.target).absolutePath();

    // The tables on disc lack what an editor has not saved yet; and while this run writes,
    // no editor starts on the folder.
    const EditLock lock = TakeEditLock(QDir(folder).filePath(kEditLockFile));
    if (lock == EditLock::Busy)
        throw EUserError(u"Der Ordner %1 wird gerade bearbeitet (spieldex /e läuft dort, oder ein anderes spdexweb): "
                         u"die Tabellen auf der Platte sind nicht auf dem letzten Stand. Das Web-Archiv erst nach dem "
                         u"Beenden des Edit-Modus schreiben."_s.arg(folder));
    // Releases the lock on every way out, exceptions included, but only when this run took it. Any
    // outcome other than Busy or Taken goes on with nothing to release.
    struct Release {
        bool held;
        ~Release()
        {
            if (held)
                ReleaseEditLock();
        }
    } release{lock == EditLock::Taken};

    const QString parent = QFileInfo(place).path();
    // The parent must already be a folder; only the archive's own folder is created.
    if (!QFileInfo(parent).isDir())
        throw EUserError(NotAFolderText(parent));
    // Runs before CheckReplaceable, so an old archive brought back from aside is the one checked.
    TidyUp(place);
    CheckReplaceable(place);

    // The tables are read before anything is written, so a failure here leaves nothing on the
    // disc.
    Archive archive = ReadArchive(folder);
    // Beside the target, so that PutInPlace only renames, and named by process ID in the pattern
    // TidyUp clears.
    const QString staging = parent + u"/."_s + QFileInfo(place).fileName() + u"-neu-"_s + QString::number(getpid());
    RemoveTree(staging);
    if (!QDir().mkdir(staging))
        throw EUserError(u"Im Ordner %1 kann kein neues Web-Archiv angelegt werden: %2."_s.arg(parent, SystemErrorText(errno)));
    try {
        Writer out(staging);
        const bool selfContained = !options.target.isEmpty();
        // From staging/spiele/x.html, "../../" reaches the CD folder when the archive is WEB
        // inside it; "../" reaches the archive's own root, where a separate target gets its
        // screenshots.
        WriteAll(out, archive, options, selfContained ? u"../"_s : u"../../"_s);
        if (selfContained) {
            // Screenshots and faces copied in, for a server that has nothing else.
            QSet<QString> copied;
            for (const Game &game : archive.games)
                if (game.shown == ssShown && !copied.contains(game.screenshot)) {
                    copied.insert(game.screenshot);
                    out.Copy(QDir(folder).filePath(game.screenshot), game.screenshot);
                }
            out.Folder(u"fonts"_s);
            // The *.woff2 faces and LICENSE files of the CD's fonts folder; a missing folder
            // yields no entries.
            for (const QString &face : QDir(QDir(folder).filePath(u"fonts"_s)).entryList({u"*.woff2"_s, u"LICENSE*"_s}, QDir::Files))
                out.Copy(QDir(folder).filePath(u"fonts/"_s + face), u"fonts/"_s + face);
        }
        // The new archive is on the medium before it takes the place of the old one.
        if (!FlushToMedium(staging))
            throw EUserError(u"Das Web-Archiv in %1 kann nicht auf den Datenträger geschrieben werden."_s.arg(staging));
        PutInPlace(staging, place);
        // The root page is written only for an archive inside the CD folder, once it stands in
        // place.
        if (!selfContained)
            WriteRootPage(folder);
    } catch (...) {
        // Whatever failed, the staging folder goes. After an exchange it may hold the old archive,
        // and the error is passed on.
        RemoveTree(staging);
        throw;
    }

    WebArchiveOutcome outcome;
    outcome.games = int(archive.games.size());
    outcome.archive = place;
    outcome.warnings = archive.warnings;
    for (const Game &game : archive.games)
        outcome.tipsPages += game.tips >= 0 ? 1 : 0;
    return outcome;
}
