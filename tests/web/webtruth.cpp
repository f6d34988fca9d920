// webtruth: what the program itself shows, for the web archive's browser tests to compare with.
//   webtruth seite                      the review page's boxes (PageLayout.h) as JSON, in CSS
//                                       terms: left, top, width, height
//   webtruth tabelle ORDNER [TEXT...]   the game table of ORDNER as the table view orders it by
//                                       each column, and the games the title search finds for
//                                       each TEXT (the empty text: the search cleared), as JSON;
//                                       a game is [TITEL, AUSGABE]
//   webtruth bild ORDNER ZIEL ROW...    the main window's page for the game on ROW of the title
//                                       order (from 0), drawn offscreen, as ZIEL/ROW.png
#include "Detail.h"
#include "For_such.h"
#include "GridTables.h"
#include "Misc.h"
#include "PageLayout.h"
#include "Paintlog.h"
#include "Paintpic.h"
#include "TClientDataSet.h"
#include "TableSchemas.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QJsonArray BoxJson(const QRect &box)
{
    return {box.left(), box.top(), box.width(), box.height()};
}

QJsonObject PageBoxes()
{
    namespace layout = PageLayout;
    QJsonArray facts, hardware, numbers, strips, blocks, overall;
    for (int line = 0; line < layout::FactCount; ++line)
        facts.append(BoxJson(layout::FactValue(line)));
    for (int line = 0; line < layout::HardwareCount; ++line)
        hardware.append(BoxJson(layout::HardwareValue(line)));
    QJsonArray factLabels, hardwareLabels, ratingLabels;
    for (int line = 0; line < layout::FactCount; ++line)
        factLabels.append(BoxJson(layout::FactLabel(line)));
    for (int line = 0; line < layout::HardwareCount; ++line)
        hardwareLabels.append(BoxJson(layout::HardwareLabel(line)));
    for (int row = 0; row < layout::RatingCount; ++row) {
        numbers.append(BoxJson(layout::RatingNumber(row)));
        strips.append(BoxJson(layout::RatingStrip(row)));
        ratingLabels.append(BoxJson(layout::RatingLabel(row)));
        QJsonArray rowBlocks;
        for (int block = 1; block <= layout::RatingBlockCount; ++block)
            rowBlocks.append(BoxJson(layout::RatingBlock(row, block)));
        blocks.append(rowBlocks);
    }
    for (int block = 1; block <= layout::OverallBlockCount; ++block)
        overall.append(BoxJson(layout::OverallBlock(block)));
    return {
        {u"page"_s, BoxJson(layout::PageBackground)},
        {u"screenshot"_s, BoxJson(layout::Screenshot)},
        {u"fallbackMarker"_s, BoxJson(layout::FallbackMarker)},
        {u"title"_s, BoxJson(layout::TitleBox)},
        {u"facts"_s, facts},
        {u"factLabels"_s, factLabels},
        {u"hardware"_s, hardware},
        {u"hardwareLabels"_s, hardwareLabels},
        {u"ratingNumbers"_s, numbers},
        {u"ratingStrips"_s, strips},
        {u"ratingLabels"_s, ratingLabels},
        {u"ratingHeading"_s, BoxJson(layout::RatingHeadingLabel)},
        {u"overallLabel"_s, BoxJson(layout::OverallLabel)},
        {u"ratingBlocks"_s, blocks},
        {u"overallBlocks"_s, overall},
        {u"overallNumber"_s, BoxJson(layout::OverallNumber)},
        {u"arrowLeft"_s, BoxJson(layout::ArrowLeft)},
        {u"arrowRight"_s, BoxJson(layout::ArrowRight)},
        {u"award"_s, BoxJson(layout::AwardBadge)},
        {u"extraCd"_s, BoxJson(layout::ExtraCdBadge)},
        {u"quit"_s, BoxJson(layout::QuitButton)},
        {u"minimise"_s, BoxJson(layout::MinimiseButton)},
    };
}

QJsonArray Games(const TClientDataSet &games)
{
    const int title = games.FieldPosition(GameFieldName(kTitel));
    const int issue = games.FieldPosition(GameFieldName(kAusgabe));
    QJsonArray rows;
    for (int row = 0; row < games.RecordCount(); ++row)
        rows.append(QJsonArray{games.ValueAtRow(row, title).toText(), games.ValueAtRow(row, issue).toText()});
    return rows;
}

// The table view's sort of every column and the search dialog's filter, on the program's engine.
QJsonObject TableTruth(const QString &folder, const QStringList &searches)
{
    EditModeFlag(emNormal); // a reader's table view sorts; the editor's keeps the file's order
    TClientDataSet games;
    games.LoadFromFile(QDir(folder).filePath(kGameTableFile));
    games.Open();
    QJsonObject orders;
    QJsonArray columns;
    for (const TableField &field : GameTable()) {
        columns.append(QJsonArray{field.def.name, field.title});
        SortByTitleClick(&games, field.def.name);
        orders.insert(field.def.name, Games(games));
    }
    games.SetIndexFieldNames(GameFieldName(kTitel));
    QJsonArray found;
    for (const QString &text : searches) {
        if (text.isEmpty()) { // "Löschen": every game again
            games.SetFiltered(false);
        } else {
            QString capitals = SearchCapitals(text);
            if (!capitals.endsWith(u'*'))
                capitals += u'*';
            games.SetFilterOptions(TClientDataSet::foCaseInsensitive);
            games.SetFilter(TitleFilterFor(capitals));
            games.SetFiltered(true);
        }
        found.append(QJsonObject{{u"text"_s, text}, {u"games"_s, Games(games)}});
    }
    return {{u"columns"_s, columns}, {u"orders"_s, orders}, {u"searches"_s, found}};
}

int DrawPages(const QString &folder, const QString &target, const QStringList &rows)
{
    SetProgramFolder(QDir(folder).absolutePath());
    QDir::setCurrent(folder);
    EditModeFlag(emNormal);
    SearchTextStore(stClear);
    Screenshot(ssInit);
    Screenshot(ssSwitch, nullptr, 1);
    BadgeOverlay(boInit);
    TDetailansicht window;
    window.show();
    for (const QString &row : rows) {
        window.ClientDataSet1->First();
        window.ClientDataSet1->MoveBy(row.toInt());
        if (!window.grab().save(QDir(target).filePath(row + u".png"_s), "PNG"))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a test machine's drawing needs no screen
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = arguments.value(1);
    QJsonObject truth;
    if (mode == u"seite"_s && arguments.size() == 2) {
        truth = PageBoxes();
    } else if (mode == u"tabelle"_s && arguments.size() >= 3) {
        truth = TableTruth(arguments.at(2), arguments.mid(3));
    } else if (mode == u"bild"_s && arguments.size() >= 4) {
        return DrawPages(arguments.at(2), arguments.at(3), arguments.mid(4));
    } else {
        std::fputs("Aufruf: webtruth seite | tabelle ORDNER [TEXT...] | bild ORDNER ZIEL ZEILE...\n", stderr);
        return 2;
    }
    std::fputs(QJsonDocument(truth).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}
