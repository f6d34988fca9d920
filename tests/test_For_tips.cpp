/*
 * Drives the tips window against fixture tables: which tips it shows for the current game, the
 * warning when no title matches exactly, sorting by title clicks, saving in edit mode, dragging,
 * keyboard focus and Esc, and how its grid is drawn. OpenFor and exec both run a modal loop. Each
 * check is therefore queued with QTimer::singleShot(0), so it runs inside that loop and then ends
 * it with accept or reject. Message boxes the window raises are read back from boxes.shown.
 */
#include "DoubleClickDrag.h"
#include "FocusMark.h"
#include "For_tips.h"
#include "MainWindowFixture.h"
#include "TClientDataSet.h"
#include "TDBGrid.h"
#include "TImage.h"
#include "TableSchemas.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Joins gtest with MainWindowFixture, which supplies Open, Close, window, boxes and the Game and
// Tip rows. TearDown closes whatever a test opened.
class Tips : public ::testing::Test, public MainWindowFixture {
protected:
    void TearDown() override { Close(); }

    void OpenNormal()
    {
        // Sternenwacht II has three exact-title tips, each on a different page. A lowercase
        // spelling of it and a trailing-space spelling of Galdrin's Tor test exact matching. Ohne
        // Tipps has no tip at all.
        Open({Game(u"Sternenwacht II"_s), Game(u"Galdrin's Tor"_s), Game(u"Ohne Tipps"_s)},
             {Tip(u"Zork"_s, u"Nr. 1998-01"_s, 3, u"Cheat"_s, u"z"_s),
              Tip(u"Sternenwacht II"_s, u"Nr. 1998-02"_s, 10, u"Taktik"_s, u"eins"_s),
              Tip(u"sternenwacht ii"_s, u"Nr. 1998-02"_s, 11, u"Taktik"_s, u"falsche Schreibung"_s),
              Tip(u"Galdrin's Tor "_s, u"Nr. 1998-03"_s, 12, u"Cheat"_s, u"Leerzeichen am Ende"_s),
              Tip(u"Sternenwacht II"_s, u"Nr. 1998-04"_s, 5, u"Cheat"_s, u"zwei"_s),
              Tip(u"Anno"_s, u"Nr. 1998-05"_s, 7, u"Lösungsweg"_s, u"a"_s),
              Tip(u"Sternenwacht II"_s, u"Nr. 1998-06"_s, 20, u"Editor-Trick"_s, u"drei"_s)});
    }

    // Opens the tips of the current game as the tips button does, closing the window as
    // soon as it runs; returns what the grid showed as the current row and the two below.
    QStringList OpenAndPeek(std::function<void(TFormTips &)> whileOpen = {})
    {
        TFormTips tips(window.get());
        QStringList seen;
        QTimer::singleShot(0, &tips, [&] {
            TClientDataSet &t = *tips.ClientDataSet1;
            // Reads column 4 (the tip's last argument) from RecNo() for at most three rows,
            // stopping at RecordCount() when fewer remain.
            for (int r = t.RecNo(); r < std::min(t.RecNo() + 3, t.RecordCount()); ++r)
                seen << t.ValueAtRow(r, 4).toText();
            if (whileOpen)
                whileOpen(tips);
            tips.accept();
        });
        // OpenFor blocks until the queued accept closes the window, so seen is already filled when
        // it returns.
        tips.OpenFor(window->ClientDataSet1->FieldByName(u"TITEL"_s));
        return seen;
    }

    void GoTo(const QString &title)
    {
        window->ClientDataSet1->First();
        // The Eof check ends the scan when no record has the title, instead of looping forever.
        while (Title() != title && !window->ClientDataSet1->Eof())
            window->ClientDataSet1->Next();
    }
};

} // namespace

TEST_F(Tips, OpensAtTheGamesFirstTipWithItsOthersBelow)
{
    OpenNormal();
    GoTo(u"Sternenwacht II"_s);
    // Only the three exact-title tips sit at and below the current row; the lowercase spelling is
    // not among them.
    EXPECT_EQ(OpenAndPeek(), (QStringList{u"eins"_s, u"zwei"_s, u"drei"_s}));
    // An exact match raises no warning box.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Tips, OnlyAnExactTitleIsATipOfTheGame)
{
    OpenNormal();
    // Galdrin's Tor has only a tip whose title ends in a space, and Ohne Tipps has none. Both
    // therefore count as having no tips.
    for (const QString &title : {u"Galdrin's Tor"_s, u"Ohne Tipps"_s}) {
        SCOPED_TRACE(title.toStdString());
        // Cleared for each title, so the count below covers one opening only.
        boxes.shown.clear();
        GoTo(title);
        // After the warning the window still opens, at the first tip of the whole table.
        EXPECT_EQ(OpenAndPeek().value(0), u"a"_s);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, u"Spieldex: Keine Tips gefunden"_s);
        // %1 is filled with the game's title.
        EXPECT_EQ(boxes.shown[0].text, u"Keine Tips zu dem ausgewählten Spiel \"%1\" gefunden."_s.arg(title));
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Warning);
    }
}

TEST_F(Tips, TitleClicksSortByTheColumnThenTheTitle)
{
    OpenNormal();
    TFormTips tips(window.get());
    TClientDataSet &t = *tips.ClientDataSet1;
    const auto order = [&t] {
        QStringList notes;
        for (int r = 0; r < t.RecordCount(); ++r)
            notes << t.ValueAtRow(r, 4).toText();
        return notes.join(u',');
    };
    // Before any click the table is ordered by Titel alone.
    EXPECT_EQ(t.IndexFieldNames(), u"Titel"_s);
    tips.GridTabelleTitleClick(u"Seite"_s);
    // The clicked column comes first, with TITEL as the second key.
    EXPECT_EQ(t.IndexFieldNames(), u"Seite; TITEL"_s);
    // Pages 3, 5, 7, 10, 11, 12 and 20 give z, zwei, a, eins, falsche Schreibung, Leerzeichen am
    // Ende, drei.
    EXPECT_EQ(order(), u"z,zwei,a,eins,falsche Schreibung,Leerzeichen am Ende,drei"_s);
    tips.GridTabelleTitleClick(u"Titel"_s);
    EXPECT_EQ(t.IndexFieldNames(), u"Titel; TITEL"_s);
    // The Sternenwacht II tips stay eins, zwei, drei, although their pages 10, 5, 20 would put
    // zwei first. Equal titles are therefore not ordered by page.
    EXPECT_EQ(order(), u"a,Leerzeichen am Ende,falsche Schreibung,eins,zwei,drei,z"_s);
}

TEST_F(Tips, EditModeSavesTheTipsWhenTheWindowClosesAndFindsThemNextTime)
{
    // The third argument turns on edit mode. The game has no tip yet, so the first opening warns,
    // which is why boxes is cleared before the second.
    Open({Game(u"Neu im Test"_s)}, {Tip(u"Anno"_s, u"Nr. 1998-05"_s, 7, u"Cheat"_s, u"a"_s)}, true);
    OpenAndPeek([](TFormTips &tips) {
        EXPECT_FALSE(tips.GridTabelle->ReadOnly());
        tips.GridTabelleTitleClick(u"Seite"_s); // edit mode keeps the file's order
        // An empty index name means the rows stay in the file's order.
        EXPECT_EQ(tips.ClientDataSet1->IndexFieldNames(), QString());
        tips.ClientDataSet1->Append();
        tips.ClientDataSet1->SetFieldText(u"Titel"_s, u"Neu im Test"_s);
        tips.ClientDataSet1->SetFieldText(u"Hinweis"_s, u"frisch"_s); // left pending: closing saves it
    });
    EXPECT_EQ(QueryText(Path(kTipsTableFile), u"SELECT group_concat(Titel, '|') FROM records"_s),
              u"Anno|Neu im Test"_s);
    boxes.shown.clear();
    // On the next opening the new tip is found at the current row, with no warning.
    EXPECT_EQ(OpenAndPeek().value(0), u"frisch"_s);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Tips, ThePageDragsTheWindowAndTheGridDoesNot)
{
    OpenNormal();
    TFormTips tips(window.get());
    tips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tips));
    const QPoint before = tips.pos();
    // (200, 320) is on the page background, outside the grid, so pressing there starts a window
    // drag.
    QTest::mousePress(tips.windowHandle(), Qt::LeftButton, {}, {200, 320});
    QTest::mouseMove(tips.windowHandle(), {170, 300});
    // The window moves by exactly the pointer's offset, (-30, -20).
    EXPECT_EQ(tips.pos(), before + QPoint(-30, -20));
    QTest::mouseRelease(tips.windowHandle(), Qt::LeftButton, {}, {200, 320}); // where the pointer now is
    // (200, 100) lies in the grid, so a press there must not start a drag.
    QTest::mousePress(tips.windowHandle(), Qt::LeftButton, {}, {200, 100});
    EXPECT_FALSE(tips.Dragging());
    QTest::mouseRelease(tips.windowHandle(), Qt::LeftButton, {}, {200, 100});
    // The second press of a double-click drags too.
    const QPoint at = tips.pos();
    // Moves the window by (10, 10) using the second press of a double-click.
    DragWithSecondPress(tips.windowHandle(), {200, 320}, {10, 10});
    EXPECT_EQ(tips.pos(), at + QPoint(10, 10));
    QTest::mouseClick(tips.windowHandle(), Qt::LeftButton, {}, {380, 320}); // the close picture
    // The click on the close picture hides the window.
    EXPECT_FALSE(tips.isVisible());
}

TEST_F(Tips, EscClosesNothingButStillCancelsACellEdit)
{
    // Runs in both modes, because edit mode adds the case of an open cell editor.
    for (const bool editMode : {false, true}) {
        SCOPED_TRACE(editMode ? "edit mode" : "normal mode");
        Open({Game(u"Anno"_s)}, {Tip(u"Anno"_s, u"Nr. 1998-05"_s, 7, u"Cheat"_s, u"a"_s)}, editMode);
        bool stillOpen = false;
        OpenAndPeek([&](TFormTips &tips) {
            TDBGrid *grid = tips.GridTabelle;
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Escape);
            // Esc goes first to the grid and then to the window; neither closes it.
            QTest::keyClick(&tips, Qt::Key_Escape);
            if (editMode) { // an open cell editor takes Esc and drops what was typed
                // Row 0, column 4 holds the tip text "a", which the typing then tries to change.
                grid->setCurrentIndex(grid->model()->index(0, 4));
                grid->edit(grid->currentIndex());
                QPointer<QLineEdit> editor = grid->viewport()->findChild<QLineEdit *>();
                ASSERT_TRUE(editor);
                QTest::keyClicks(editor, u"xyz"_s);
                QTest::keyClick(editor, Qt::Key_Escape);
                // The editor may already be deleted when it closes; QPointer becomes null then, so
                // both outcomes pass.
                EXPECT_TRUE(!editor || !editor->isVisible());
                // Esc dropped "xyz", so the stored value is still "a".
                EXPECT_EQ(tips.ClientDataSet1->ValueAtRow(0, 4).toText(), u"a"_s);
            }
            // Read inside the callback, because by the time OpenAndPeek returns the window has
            // been accepted.
            stillOpen = tips.isVisible();
        });
        EXPECT_TRUE(stillOpen);
        Close();
    }
}

// Tab and Shift+Tab go between the tips and "Schließen" in both modes; Space and Enter press
// it, Esc still closes nothing.
TEST_F(Tips, TabGoesBetweenTheTipsAndTheClosePictureWhichTheKeysPress)
{
    // Space is tried in normal mode and Return in edit mode, so both keys and both modes are
    // covered.
    for (const auto &[editMode, press] : {std::pair{false, Qt::Key_Space}, std::pair{true, Qt::Key_Return}}) {
        SCOPED_TRACE(editMode ? "edit mode" : "normal mode");
        Open({Game(u"Anno"_s)},
             {Tip(u"Anno"_s, u"Nr. 1998-05"_s, 7, u"Cheat"_s, u"a"_s),
              Tip(u"Anno"_s, u"Nr. 1998-06"_s, 8, u"Cheat"_s, u"b"_s)},
             editMode);
        QStringList focus;
        bool markedOnClose = false, unmarkedByClick = false, openAfterEsc = false, closedByKey = false;
        auto tips = std::make_unique<TFormTips>(window.get());
        QTimer::singleShot(0, tips.get(), [&] {
            // The keyboard on the tips, as the window opens.
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == tips->GridTabelle; })) {
                ADD_FAILURE() << "the tips window did not take the keyboard";
                tips->reject();
                return;
            }
            // Each key goes through the window handle, as real input would. The object name of the
            // focused widget is logged afterwards, or an empty string when nothing has focus.
            const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(tips->windowHandle(), k, m);
                focus << (tips->focusWidget() ? tips->focusWidget()->objectName() : QString());
            };
            key(Qt::Key_Tab);
            markedOnClose = FocusMark::Of(tips.get())->Marked() == tips->TasteSchliessen;
            // A press of the mouse on the window's surface hides the mark; the keyboard stays.
            QTest::mouseClick(tips->windowHandle(), Qt::LeftButton, {}, {200, 320});
            unmarkedByClick = !FocusMark::Of(tips.get())->Marked() && tips->TasteSchliessen->hasFocus();
            key(Qt::Key_Tab);
            key(Qt::Key_Tab, Qt::ShiftModifier);
            key(Qt::Key_Escape);
            openAfterEsc = tips->isVisible();
            key(press);
            closedByKey = !tips->isVisible();
            if (!closedByKey)
                tips->reject();
        });
        tips->OpenFor(FieldValue(u"Anno"_s));
        // Tab reaches TasteSchliessen, Tab again returns to the grid, Shift+Tab goes back, Esc
        // changes nothing, and the press still leaves focus on TasteSchliessen.
        EXPECT_EQ(focus, (QStringList{u"TasteSchliessen"_s, u"GridTabelle"_s, u"TasteSchliessen"_s,
                                      u"TasteSchliessen"_s, u"TasteSchliessen"_s}));
        EXPECT_TRUE(markedOnClose);
        EXPECT_TRUE(unmarkedByClick);
        EXPECT_TRUE(openAfterEsc);
        EXPECT_TRUE(closedByKey);
        EXPECT_EQ(tips->result(), QDialog::Accepted);
        tips.reset();
        Close();
    }
}

TEST_F(Tips, GridTitlesWearTheCellsFaceInBoldInBothWindows)
{
    OpenNormal();
    // The main window's TasteTabelle click runs before its grid is inspected.
    window->TasteTabelleClick();
    TFormTips tips(window.get());
    for (TDBGrid *grid : {window->GridTabelle, tips.GridTabelle}) {
        SCOPED_TRACE(grid->window()->objectName().toStdString());
        const QFont cells = grid->font(), titles = grid->horizontalHeader()->font();
        EXPECT_EQ(titles.family(), cells.family());
        // QFontInfo resolves the real pixel size, so fonts set in points and fonts set in pixels
        // still compare equal.
        EXPECT_EQ(QFontInfo(titles).pixelSize(), QFontInfo(cells).pixelSize());
        EXPECT_TRUE(titles.bold());
        EXPECT_FALSE(cells.bold());
    }
}

namespace {

// White pixels of a column's title as drawn.
int WhiteInTitle(QHeaderView *header, int section)
{
    // Counts pure white pixels only in the section's span of the grabbed header. The start is
    // clamped to 0 and the end to the image width, because a scrolled section can start
    // off-screen.
    const QImage titles = header->grab().toImage();
    int white = 0;
    const int left = header->sectionViewportPosition(section);
    for (int x = std::max(0, left); x < std::min(titles.width(), left + header->sectionSize(section)); ++x)
        for (int y = 0; y < titles.height(); ++y)
            white += titles.pixel(x, y) == qRgb(255, 255, 255);
    return white;
}

// Hovers over a cell of the first row as the pointer would, asking for its tooltip.
void Hover(TDBGrid *grid, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(0, column));
    // A QHelpEvent of type ToolTip sent to the viewport is the request an item view answers with a
    // cell's tooltip.
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &help);
}

void ExpectFittedColumnsAndWholeTooltip(TDBGrid *grid, const QString &longHint)
{
    QHeaderView *header = grid->horizontalHeader();
    // The last column is Hinweis and the one before it is Art.
    const int hint = header->count() - 1, kind = hint - 1;
    QCoreApplication::processEvents(); // the scroll range follows the columns' sizes
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the columns fit the grid";
    // The hint column gets at least a third of the grid's width.
    EXPECT_GE(header->sectionSize(hint), grid->width() / 3);
    // "Hinweis" has more than twice the letters of "Art": drawn whole, more white too.
    EXPECT_GT(WhiteInTitle(header, hint), 2 * WhiteInTitle(header, kind)) << "the Hinweis title is not drawn";

    Hover(grid, 2); // the page number fits its cell
    EXPECT_FALSE(QToolTip::isVisible());
    Hover(grid, hint);
    ASSERT_TRUE(QToolTip::isVisible());
    // Turning line breaks back into spaces restores the 255-character hint, so the text was
    // wrapped only at spaces and nothing was dropped.
    EXPECT_EQ(QString(QToolTip::text()).replace(u'\n', u' '), longHint);
    for (const QString &line : QToolTip::text().split(u'\n'))
        EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(line), 480);
    QToolTip::hideText();
}

} // namespace

TEST_F(Tips, ColumnsFitTheGridAndACutTextReadsWholeAsATooltip)
{
    QString longHint;
    // Repeats the phrase and then cuts it to exactly 255 characters.
    while (longHint.size() < 255)
        longHint += u"Drücken Sie im Hafen F3 "_s;
    longHint = longHint.left(255);
    const QString title = u"Sternenwacht II: Die Rückkehr der Kometenflotte"_s; // a wide first column
    Open({Game(title)}, {Tip(title, u"Nr. 1998-02"_s, 10, u"Taktik"_s, longHint)});
    TFormTips tips(window.get());
    // The checks need the dialog shown and laid out, so they run inside exec's loop and accept
    // ends it.
    QTimer::singleShot(0, &tips, [&] {
        ExpectFittedColumnsAndWholeTooltip(tips.GridTabelle, longHint);
        tips.accept();
    });
    tips.exec();
}
