/*
 * Checks what screen readers get through Qt's accessibility interfaces: the children the main
 * window lists, presses through the action interface acting as clicks, the page read as text in
 * reading order, the events sent when another game is shown, and the names of the search and tips
 * controls. Each test writes tables and opens the window through the fixture, and TearDown closes
 * it. ReaderEvents hooks a listener for as long as it lives and keeps what it hears in a static
 * list. Nothing here is built where Qt lacks accessibility.
 */
#include "Detail.h"
#include "For_such.h"
#include "For_tips.h"
#include "MainWindowFixture.h"
#include "PageAccessible.h"
#include "PngBuilder.h"
#include "TClientDataSet.h"
#include "TDBGrid.h"
#include "TImage.h"
#include "TestFiles.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

#if QT_CONFIG(accessibility)

namespace {

// Wraps a text as a field value, so text fields sit beside integer and null values in the lists
// passed to Game.
FieldValue T(const QString &text)
{
    return FieldValue(text);
}

// Each child of an interface as "Role: first line of its name".
QStringList Children(QAccessibleInterface *parent)
{
    QStringList seen;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        // Roles other than these three show as their number, so an unexpected role fails with a
        // readable value.
        const QString role = child->role() == QAccessible::Button       ? u"Button"_s
                             : child->role() == QAccessible::StaticText ? u"Text"_s
                             : child->role() == QAccessible::Table      ? u"Table"_s
                                                                        : u"Role %1"_s.arg(int(child->role()));
        // Only the first line of each name is kept: the page's name holds its whole text, one line
        // per item, so the page appears as its game's title.
        seen << role + u": "_s + child->text(QAccessible::Name).section(u'\n', 0, 0);
    }
    return seen;
}

QAccessibleInterface *ChildNamed(QAccessibleInterface *parent, const QString &name)
{
    // Compares whole names and returns null when none matches, which Press then fails on.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(QAccessible::Name) == name)
            return parent->child(i);
    return nullptr;
}

bool OffersPress(QAccessibleInterface *button)
{
    // False for a null interface or one without actions; otherwise the press must be among the
    // listed action names.
    return button && button->actionInterface()
        && button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// Presses through the action interface (offered or not); the press is delivered from the
// event loop, as the reader's call returns first.
void Press(QAccessibleInterface *button)
{
    // An ASSERT in a void helper leaves only this helper, so the calling test goes on and fails on
    // its next checks.
    ASSERT_TRUE(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Without this the checks after Press would look at the window before the queued press has
    // run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// What screen readers are told, heard by the test in their place (Qt's offscreen platform has
// no accessibility of its own, so Qt would tell nobody).
struct ReaderEvents {
    // One event as the listener received it; inserted is filled only for text updates.
    struct Seen {
        QAccessible::Event type;
        QObject *object;
        QString inserted;
    };
    // Static because the listener is a plain function with no object to hold state; each
    // ReaderEvents clears it on creation.
    static inline std::vector<Seen> seen;
    static void Record(QAccessibleEvent *event)
    {
        QString inserted;
        // The type test is what allows the static_cast to the text-update event.
        if (event->type() == QAccessible::TextUpdated)
            inserted = static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted();
        seen.push_back({event->type(), event->object(), inserted});
    }
    ReaderEvents()
    {
        // Drops whatever earlier tests recorded before listening starts.
        seen.clear();
        SetReaderListener(&ReaderEvents::Record);
    }
    // Unhooks the listener, so events after the test are no longer recorded.
    ~ReaderEvents() { SetReaderListener(nullptr); }
    std::vector<Seen> About(QObject *object) const
    {
        std::vector<Seen> about;
        // Keeps only name changes and text updates about the given object, in the order they were
        // sent.
        for (const Seen &s : seen)
            if (s.object == object && (s.type == QAccessible::NameChanged || s.type == QAccessible::TextUpdated))
                about.push_back(s);
        return about;
    }
};

// Each test opens the window through the fixture; TearDown closes whatever is still open, also
// when an assertion ended the test early.
class Accessibility : public ::testing::Test, public MainWindowFixture {
protected:
    void TearDown() override { Close(); }

    // Looked up on each call, since tests close and reopen the window.
    QAccessibleInterface *Root() { return QAccessible::queryAccessibleInterface(window.get()); }
    // The page widget Backgrnd, whose interface reads the shown game as text.
    QAccessibleInterface *Page() { return QAccessible::queryAccessibleInterface(window->Backgrnd); }
    static Row Full(const QString &title, const QString &extras)
    {
        // Every field filled, with ratings at the edges: 0 and 100 read as values, 101 and the
        // null STEUERUNG both read as no rating, as ThePageReadsAsTextInReadingOrder expects.
        return Game(title, {{u"AUSGABE", T(u"Nr. 1998-12"_s)},  {u"WERTUNG", qint64(83)},
                            {u"GRAFIK", qint64(56)},            {u"SOUND", qint64(100)},
                            {u"EINSTIEG", qint64(0)},           {u"KOMPLEXI", qint64(101)},
                            {u"STEUERUNG", FieldValue::null()}, {u"MULTIPLAY", qint64(7)},
                            {u"HERSTELLER", T(u"Blue Byte"_s)}, {u"TESTVER", T(u"Verkaufsversion"_s)},
                            {u"BETRIEBS", T(u"Windows 95"_s)},  {u"SPRACHE", T(u"Deutsch"_s)},
                            {u"MULTIPLAYT", T(u"bis 4"_s)},     {u"DDKARTE", T(u"3Dfx"_s)},
                            {u"HARDWAREM", T(u"P 133, 16 MB"_s)}, {u"HARDWAREE", T(u"P 200, 32 MB"_s)},
                            {u"EXTRAS", T(extras)},             {u"ZUSATZCD", T(u"ja"_s)},
                            {u"BILDNAME", T(u"a.png"_s)}});
    }
};

TEST_F(Accessibility, TheWindowListsTheShownButtonsByNameAndLeavesOutHiddenOnesAndDecoration)
{
    // Per case: whether the window opens in edit mode, whether the table view is switched on, and
    // the children a reader should get, in order.
    struct Case {
        bool editMode;
        bool tableView;
        QStringList children;
    };
    // The arrows are listed only for the main view, where the grid does not cover them.
    const QStringList arrows = {u"Button: Voriges Spiel"_s, u"Button: Nächstes Spiel"_s};
    const QStringList common = {u"Button: Suchen"_s, u"Button: Tipps"_s, u"Button: Beenden"_s, u"Button: Info"_s,
                                u"Button: Minimieren"_s};
    // In the table view the grid lies over the arrows.
    const std::vector<Case> cases = {
        {false, false, QStringList{u"Text: Anfang"_s} + arrows + common + QStringList{u"Button: Tabelle"_s}},
        {false, true, common + QStringList{u"Button: Hauptansicht"_s, u"Table: Alle Spiele"_s}},
        {true, true, common + QStringList{u"Button: Hauptansicht"_s, u"Button: Import/Export"_s, u"Table: Alle Spiele"_s}},
    };
    // Two games, so both arrows have somewhere to go; the page is named by the first title,
    // Anfang.
    WriteTables({Game(u"Anfang"_s), Game(u"Zweites"_s)});
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "edit mode " << c.editMode << ", table view " << c.tableView);
        // Each case opens its own window and closes it at the end of the loop, so every case
        // starts alike.
        TDetailansicht &w = OpenWindow(c.editMode);
        if (c.tableView)
            w.TasteTabelleClick();
        QAccessibleInterface *root = Root();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->role(), QAccessible::Window);
        EXPECT_EQ(root->text(QAccessible::Name), w.windowTitle());
        EXPECT_EQ(Children(root), c.children);
        for (int i = 0; i < root->childCount(); ++i) { // the tree holds together both ways
            EXPECT_EQ(root->indexOfChild(root->child(i)), i);
            // Each child's parent must be the window itself, not some widget between them.
            EXPECT_EQ(root->child(i)->parent()->object(), &w);
        }
        // The topmost thing at a button's place is the button, not the page under it.
        const QPoint tips = w.TasteTips->mapToGlobal(w.TasteTips->rect().center());
        // childAt takes screen coordinates, hence the mapToGlobal above.
        QAccessibleInterface *at = root->childAt(tips.x(), tips.y());
        ASSERT_TRUE(at);
        EXPECT_EQ(at->object(), w.TasteTips);
        // Pictures that are no buttons are no buttons to a reader either.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w.Spielebild)->role(), QAccessible::Graphic);
        // Both pictures must report as graphics; a button role would offer readers a press that
        // does nothing.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w.TasteSuchenR)->role(), QAccessible::Graphic);
        // Closed here rather than in TearDown, so the next case can open the window anew.
        Close();
    }
}

TEST_F(Accessibility, PressingThroughTheInterfaceActsAsTheMouseAndHiddenButtonsDoNothing)
{
    // Three games, so the right arrow can move twice and then meet the end.
    Open({Game(u"Anfang"_s), Game(u"Mitte"_s), Game(u"Zuletzt"_s)});
    TDetailansicht &w = *window;
    // The steps depend on each other in order: from Anfang right to Mitte, right to Zuletzt, right
    // again stays at Zuletzt, left back to Mitte; Tabelle opens the grid and is hidden, so a
    // second press on it is not offered and changes nothing; Hauptansicht returns to the main
    // view.
    const struct {
        TImage *button;
        bool offered;
        QString titleAfter;
        bool tableViewAfter;
    } presses[] = {
        {w.TastePfeilR, true, u"Mitte"_s, false},   {w.TastePfeilR, true, u"Zuletzt"_s, false},
        {w.TastePfeilR, true, u"Zuletzt"_s, false}, // at the end: nothing
        {w.TastePfeilL, true, u"Mitte"_s, false},   {w.TasteTabelle, true, u"Mitte"_s, true},
        {w.TasteTabelle, false, u"Mitte"_s, true}, // hidden now: nothing
        {w.TasteHauptansicht, true, u"Mitte"_s, false},
    };
    for (const auto &p : presses) {
        SCOPED_TRACE(p.button->objectName().toStdString());
        // A hidden button offers no press, yet Press still calls doAction, which must then emit no
        // Click.
        EXPECT_EQ(OffersPress(QAccessible::queryAccessibleInterface(p.button)), p.offered);
        // The spy is made before the press, so it counts only this press.
        QSignalSpy clicks(p.button, &TImage::Click);
        Press(QAccessible::queryAccessibleInterface(p.button));
        EXPECT_EQ(clicks.size(), p.offered ? 1 : 0);
        EXPECT_EQ(Title(), p.titleAfter);
        // GridTabelle is tested for null first, as it may not exist until the table view has been
        // used.
        EXPECT_EQ(w.GridTabelle && w.GridTabelle->isVisible(), p.tableViewAfter);
    }
    // Found in the tree by its name, as a reader finds it.
    Press(ChildNamed(Root(), u"Nächstes Spiel"_s));
    EXPECT_EQ(Title(), u"Zuletzt"_s);
}

TEST_F(Accessibility, ThePageReadsAsTextInReadingOrder)
{
    // The screenshot goes under DATA/199812, the folder the games' issue Nr. 1998-12 leads to.
    QDir().mkpath(Path(u"DATA/199812"_s));
    // A PNG with the default header whose every pixel is the one red palette colour.
    WriteBytes(Path(u"DATA/199812/a.png"_s), PngFile({}, {qRgb(200, 0, 0)}, [](int, int) { return 0; }));
    // Each label with its value, in the order the page shows them, ending with the heading of the
    // ratings.
    const QStringList facts = {u"Hersteller: Blue Byte"_s, u"Testversion: Verkaufsversion"_s,
                               u"Betriebssystem: Windows 95"_s, u"Sprache: Deutsch"_s, u"Multi-Player: bis 4"_s,
                               u"3D-Karten: 3Dfx"_s, u"Hardware, Minimum: P 133, 16 MB"_s,
                               u"Hardware, Empfehlung: P 200, 32 MB"_s, u"Wertung"_s};
    // 101 and null both read as no rating; the overall WERTUNG comes last, as Spielspaß.
    const QStringList ratings = {u"Grafik: 56 von 100"_s,         u"Sound: 100 von 100"_s,
                                 u"Einstieg: 0 von 100"_s,         u"Komplexität: keine Wertung"_s,
                                 u"Steuerung: keine Wertung"_s,    u"Multi-Player: 7 von 100"_s,
                                 u"Spielspaß: 83 von 100"_s};
    // Three games: Anno fully filled; Bare with only an issue, a missing picture and extras; and
    // one whose title is a single space.
    Open({Full(u"Anno"_s, u"GA"_s),
          Game(u"Bare"_s, {{u"AUSGABE", T(u"Nr. 1998-12"_s)}, {u"BILDNAME", T(u"fehlt.png"_s)}, {u"EXTRAS", T(u"x"_s)}}),
          Game(u" "_s)});
    // Bare's labels stand alone, with nothing after the colon, and its missing picture is named
    // with the reason.
    const QStringList expected[] = {
        QStringList{u"Anno"_s} + facts + ratings +
            QStringList{u"Goldaward"_s, u"Auf der Zusatz-CD"_s, u"Bildschirmfoto: Anno"_s},
        QStringList{u"Bare"_s,          u"Hersteller:"_s,           u"Testversion:"_s,
                    u"Betriebssystem:"_s, u"Sprache:"_s,             u"Multi-Player:"_s,
                    u"3D-Karten:"_s,      u"Hardware, Minimum:"_s,   u"Hardware, Empfehlung:"_s,
                    u"Wertung"_s,         u"Grafik: keine Wertung"_s, u"Sound: keine Wertung"_s,
                    u"Einstieg: keine Wertung"_s, u"Komplexität: keine Wertung"_s, u"Steuerung: keine Wertung"_s,
                    u"Multi-Player: keine Wertung"_s, u"Spielspaß: keine Wertung"_s, u"Platinaward"_s,
                    u"Kein Bild vorhanden: die Bilddatei fehlt"_s},
    };
    // The blank title sorts first.
    window->ClientDataSet1->First();
    // The blank title reads as "(ohne Titel)", and its page ends with the bare no-picture line,
    // without the reason Bare's missing file gets.
    EXPECT_TRUE(Page()->text(QAccessible::Name).startsWith(u"(ohne Titel)\nHersteller:\n"_s));
    EXPECT_TRUE(Page()->text(QAccessible::Name).endsWith(u"\nKein Bild vorhanden"_s));
    for (const QStringList &lines : expected) {
        // Next moves from the blank title to Anno, then to Bare, matching the order of expected.
        window->ClientDataSet1->Next();
        SCOPED_TRACE(Title().toStdString());
        QAccessibleInterface *page = Page();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->role(), QAccessible::StaticText);
        const QString text = lines.join(u'\n');
        EXPECT_EQ(page->text(QAccessible::Name), text);
        ASSERT_TRUE(page->textInterface());
        // The text interface must agree with the name in length and content, as readers may read
        // either.
        EXPECT_EQ(page->textInterface()->characterCount(), text.size());
        EXPECT_EQ(page->textInterface()->text(0, text.size()), text);
    }
}

TEST_F(Accessibility, AnotherGameIsAnnouncedOnceWithItsNewText)
{
    Open({Game(u"Anfang"_s), Game(u"Zuletzt"_s)});
    // Listening starts after Open, so the window's first page is not counted.
    ReaderEvents reader;
    QObject *page = window->Backgrnd;
    // Keys are sent to the window, as a user pressing them there would.
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
    };
    press(Qt::Key_Right);
    const auto events = reader.About(page);
    // One step to the next game gives exactly two events about the page: the name change, then a
    // text update carrying the whole new text.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, QAccessible::NameChanged);
    EXPECT_EQ(events[1].type, QAccessible::TextUpdated);
    EXPECT_TRUE(events[1].inserted.startsWith(u"Zuletzt\n"_s));
    EXPECT_EQ(events[1].inserted, Page()->text(QAccessible::Name));
    press(Qt::Key_Right); // at the end: the same page, nothing new to say
    // At the last game the page stays the same, so no event is added.
    EXPECT_EQ(reader.About(page).size(), 2u);
    press(Qt::Key_Home);
    // Home jumps back to Anfang: two more events, four in all.
    EXPECT_EQ(reader.About(page).size(), 4u);
    EXPECT_TRUE(reader.About(page).back().inserted.startsWith(u"Anfang\n"_s));
}

TEST_F(Accessibility, TheSearchButtonSaysWhichSearchIsInForce)
{
    Open({Game(u"Die Siedler"_s), Game(u"Anno"_s)});
    TDetailansicht &w = *window;
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(w.TasteSuchenS);
    // Each search goes through a fresh dialog; an empty text clicks TasteLoeschen instead of
    // TasteSuchen, which clears the search.
    const auto search = [&](const QString &typed) {
        TFormSuchen dialog(&w);
        // Qt's own interfaces name the dialog by its caption and the field by its label.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Name), u"Spieldex: Suchen"_s);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.Edit1)->text(QAccessible::Name), u"Suchen nach:"_s);
        dialog.Edit1->setText(typed);
        QTest::mouseClick(typed.isEmpty() ? dialog.TasteLoeschen : dialog.TasteSuchen, Qt::LeftButton);
    };
    const struct {
        QString typed;
        QString description;
    } steps[] = {{u"die"_s, u"Suche aktiv: DIE"_s}, {u"A*"_s, u"Suche aktiv: A"_s}, {QString(), QString()}};
    for (const auto &step : steps) {
        search(step.typed);
        // The name stays "Suchen" throughout; only the description tells which search is in force.
        EXPECT_EQ(button->text(QAccessible::Name), u"Suchen"_s);
        EXPECT_EQ(button->text(QAccessible::Description), step.description);
        EXPECT_EQ(button->role(), QAccessible::Button);
    }
}

TEST_F(Accessibility, TheTipsWindowNamesItsGridAndClosesThroughItsButton)
{
    // One tip for the one game, so the tips grid has a row.
    Open({Game(u"Anfang"_s)}, {Tip(u"Anfang"_s, u"Nr. 1998-12"_s, 3, u"Cheat"_s, u"Alles"_s)});
    TFormTips tips(window.get());
    tips.show();
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&tips);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->role(), QAccessible::Dialog);
    EXPECT_EQ(root->text(QAccessible::Name), u"Tipps"_s);
    EXPECT_EQ(Children(root), (QStringList{u"Button: Schließen"_s, u"Table: Tipps"_s}));
    Press(ChildNamed(root, u"Schließen"_s));
    // Pressing Schließen must accept the dialog and hide it, as a mouse click would.
    EXPECT_EQ(tips.result(), QDialog::Accepted);
    EXPECT_FALSE(tips.isVisible());
}

} // namespace

#endif
