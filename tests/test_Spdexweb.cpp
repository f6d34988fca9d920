#include "EditLock.h"
#include "PngBuilder.h"
#include "TableSchemas.h"
#include "TestFiles.h"
#include "UserErrors.h"
#include "WebArchive.h"
#include "WebNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

std::vector<QString> Names(const std::vector<std::pair<FieldValue, FieldValue>> &games)
{
    std::vector<FieldValue> titles, issues;
    for (const auto &[title, issue] : games) {
        titles.push_back(title);
        issues.push_back(issue);
    }
    return WebPageNames(titles, issues);
}

FieldValue T(const QString &text)
{
    return FieldValue(text);
}

} // namespace

TEST(WebNames, ATitleAndItsIssueBecomeAPlainName)
{
    const struct {
        FieldValue title, issue;
        QString name;
    } cases[] = {
        {T(u"Die Völker"_s), T(u"Nr. 1998-12"_s), u"die-voelker-199812"_s},
        {T(u"Straße der Könige: Teil 2"_s), T(u"Nr. 1999-01"_s), u"strasse-der-koenige-teil-2-199901"_s},
        {T(u"Café Noir – Épisode Ⅱ"_s), T(u"Nr. 1997-05"_s), u"cafe-noir-episode-ii-199705"_s},
        {T(u"  Ü/ber..alles?! "_s), T(u"Nr. 1996-02"_s), u"ue-ber-alles-199602"_s},
        {T(u"東京"_s), T(u"Nr. 1998-12"_s), u"spiel-199812"_s},
        {T(QString()), T(u"Nr. 1998-12"_s), u"spiel-199812"_s},
        {FieldValue::null(), FieldValue::null(), u"spiel-000000"_s},
        {T(QString(60, u'a')), T(u"Nr. 1998-12"_s), QString(40, u'a') + u"-199812"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Names({{c.title, c.issue}}).front(), c.name) << c.title.toText().toStdString();
}

// Names never depend on the row: games added before and a new order leave them as they are;
// games that would share one are told apart by title and issue, copies by their order.
TEST(WebNames, UniqueSafeAndStableWhenGamesAreAdded)
{
    const std::vector<std::pair<FieldValue, FieldValue>> games = {
        {T(u"Ä-Team"_s), T(u"Nr. 1998-12"_s)}, {T(u"Ae Team"_s), T(u"Nr. 1998-12"_s)},
        {T(u"Doppelt"_s), T(u"Nr. 1999-01"_s)}, {T(u"Doppelt"_s), T(u"Nr. 1999-01"_s)},
        {T(u"Doppelt"_s), T(u"Nr. 1999-02"_s)}, {T(u"doppelt"_s), T(u"Nr. 1999-03"_s)},
    };
    const std::vector<QString> names = Names(games);
    QSet<QString> seen;
    const QRegularExpression safe(u"^[a-z0-9]+(-[a-z0-9]+)*$"_s);
    for (const QString &name : names) {
        EXPECT_TRUE(safe.match(name).hasMatch()) << name.toStdString();
        EXPECT_LE(name.size() + 5, 64) << name.toStdString(); // Joliet keeps 64 characters
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
    }
    EXPECT_EQ(names[2], u"doppelt-199901"_s);
    EXPECT_EQ(names[3], u"doppelt-199901-2"_s);
    EXPECT_TRUE(names[0].startsWith(u"ae-team-199812-"_s));

    std::vector<std::pair<FieldValue, FieldValue>> more = games;
    more.insert(more.begin(), {T(u"Neues Spiel"_s), T(u"Nr. 2000-01"_s)});
    std::reverse(more.begin() + 1, more.end() - 2); // the later copy of "Doppelt" stays later
    const std::vector<QString> again = Names(more);
    EXPECT_EQ(again[0], u"neues-spiel-200001"_s);
    QSet<QString> before(names.begin(), names.end()), after(again.begin() + 1, again.end());
    EXPECT_EQ(before, after);
}

namespace {

// A CD folder with crafted games, tips, a screenshot that shows, one that is damaged, and the
// faces; the archive written into its WEB folder.
class SpdexwebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Cd() + u"/DATA/199812"_s));
        ASSERT_TRUE(QDir().mkpath(Cd() + u"/fonts"_s));
        const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(200, 40, 40)};
        WriteBytes(Cd() + u"/DATA/199812/gut.png"_s, PngFile({}, palette, [](int x, int) { return x % 2; }));
        WriteBytes(Cd() + u"/DATA/199812/kaputt.png"_s, PngFile({}, palette, [](int, int) { return 0; }).left(100));
        WriteBytes(Cd() + u"/fonts/LiberationSans-Regular.woff2"_s, "wOF2");
        WriteBytes(Cd() + u"/fonts/LiberationSans-Bold.woff2"_s, "wOF2");
        std::vector<std::vector<FieldValue>> games;
        const auto game = [&games](const QString &title, std::initializer_list<std::pair<GameField, FieldValue>> values) {
            std::vector<FieldValue> row(kGameFieldCount, FieldValue::null());
            row[kTitel] = FieldValue(title);
            row[kAusgabe] = FieldValue(u"Nr. 1998-12"_s);
            for (const auto &[field, value] : values)
                row[field] = value;
            games.push_back(row);
        };
        game(u"Zeppelin"_s, {{kWertung, qint64(83)}, {kGrafik, qint64(56)}, {kSound, qint64(101)}, {kExtras, T(u"GA"_s)},
                             {kZusatzcd, T(u"ja"_s)}, {kBildname, T(u"gut.png"_s)}, {kHersteller, T(u"<Kling & Klang>"_s)}});
        game(u"Ameise"_s, {{kWertung, qint64(100)}, {kExtras, T(u"PA"_s)}, {kBildname, T(u"fehlt.png"_s)}});
        game(u"Mönch"_s, {{kBildname, T(u"kaputt.png"_s)}});
        WriteTable(Cd() + u'/' + kGameTableFile, GameTableFields(), games);
        WriteTable(Cd() + u'/' + kTipsTableFile, TipsTableFields(),
                   {{T(u"Mönch"_s), T(u"Nr. 1999-01"_s), qint64(12), T(u"Cheat"_s), T(u"Zweiter Tipp"_s)},
                    {T(u"Ameise"_s), T(u"Nr. 1999-01"_s), qint64(3), T(u"Lösung"_s), T(u"Links gehen"_s)},
                    {T(u"Mönch"_s), T(u"Nr. 1999-01"_s), qint64(11), T(u"Cheat"_s), T(u"Erster Tipp"_s)}});
    }

    QString Cd() const { return root.path() + u"/cd"_s; }
    QString Web(const QString &file = {}) const { return Cd() + u"/WEB/"_s + file; }
    QString Read(const QString &path) const { return QString::fromUtf8(ReadBytes(path)); }
    WebArchiveOutcome Write(const QString &target = {})
    {
        WebArchiveOptions options;
        options.folder = Cd();
        options.target = target;
        return WriteWebArchive(options);
    }
    // Every file of a folder with its contents.
    static QMap<QString, QByteArray> Contents(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), ReadBytes(path));
        }
        return files;
    }

    QTemporaryDir root;
};

} // namespace

// What the program would draw for each game stands on its page: the rating rows and bars,
// the overall number, the badges, the screenshot or the fallback with the program's marker.
TEST_F(SpdexwebTest, EachPageShowsWhatTheProgramDraws)
{
    const WebArchiveOutcome outcome = Write();
    EXPECT_EQ(outcome.games, 3);
    EXPECT_EQ(outcome.tipsPages, 2);
    const QString zeppelin = Read(Web(u"spiele/zeppelin-199812.html"_s));
    const QString ameise = Read(Web(u"spiele/ameise-199812.html"_s));
    const QString moench = Read(Web(u"spiele/moench-199812.html"_s));
    const struct {
        const QString &page;
        QString shows;
    } expected[] = {
        {zeppelin, u"<title>Zeppelin – Ausgabe Nr. 1998-12 – Spieldex</title>"_s},
        {zeppelin, u"<dd class=\"zahl n1\">56<span class=\"vh\"> von 100</span></dd>"_s},
        {zeppelin, u"<i class=\"b z1 k5 gr\"></i>"_s},
        {zeppelin, u"<dd class=\"ohne o2\"><span aria-hidden=\"true\">--</span><span class=\"vh\">keine Wertung</span></dd>"_s},
        {zeppelin, u"<dd class=\"gesamt\">83<span class=\"vh\"> von 100</span></dd>"_s},
        {zeppelin, u"<i class=\"b g g17 ro\"></i></div>"_s},
        {zeppelin, u"alt=\"Goldaward\""_s},
        {zeppelin, u"alt=\"Auf der Zusatz-CD\""_s},
        {zeppelin, u"src=\"../../DATA/199812/gut.png\""_s},
        {zeppelin, u"&lt;Kling &amp; Klang&gt;"_s},
        {zeppelin, u"<link rel=\"prev\" href=\"moench-199812.html\">"_s},
        {ameise, u"<dd class=\"gesamt breit\">100"_s},
        {ameise, u"alt=\"Platinaward\""_s},
        {ameise, u"alt=\"Kein Bild vorhanden: die Bilddatei fehlt\""_s},
        {ameise, u"<span class=\"marke\" style=\"background:#ce0029\">"_s},
        {ameise, u"<link rel=\"next\" href=\"moench-199812.html\">"_s},
        {moench, u"alt=\"Kein Bild vorhanden: die Bilddatei ist beschädigt\""_s},
        {moench, u"<dd class=\"gesamt leer\">"_s},
        {moench, u"href=\"../tipps/moench-199812.html\""_s},
    };
    for (const auto &e : expected)
        EXPECT_TRUE(e.page.contains(e.shows)) << e.shows.toStdString();
    EXPECT_EQ(zeppelin.count(u"<i class=\"b z1 "_s), 5); // 56 lights five blocks
    EXPECT_EQ(zeppelin.count(u"<i class=\"b g "_s), 17); // 83 lights seventeen
    EXPECT_FALSE(ameise.contains(u"rel=\"prev\""_s));   // the first game has none before it
    EXPECT_FALSE(zeppelin.contains(u"rel=\"next\""_s));
    EXPECT_FALSE(zeppelin.contains(u"tipps/zeppelin"_s)); // no tips, no link to them

    // The tips window's order: the game's tips by title, in stored order.
    const QString tips = Read(Web(u"tipps/moench-199812.html"_s));
    EXPECT_LT(tips.indexOf(u"Zweiter Tipp"_s), tips.indexOf(u"Erster Tipp"_s));
    EXPECT_FALSE(tips.contains(u"Links gehen"_s));
    // The start page in title order, the orders of the other columns as the engine sorts.
    const QString start = Read(Web(u"index.html"_s));
    EXPECT_LT(start.indexOf(u">Ameise<"_s), start.indexOf(u">Mönch<"_s));
    EXPECT_LT(start.indexOf(u">Mönch<"_s), start.indexOf(u">Zeppelin<"_s));
    // Mönch (no rating, row 1 in title order), Zeppelin (83, row 2), Ameise (100, row 0).
    EXPECT_TRUE(Read(Web(u"ordnung.js"_s)).contains(u"\"WERTUNG\":\""_s + QString::fromLatin1(QByteArray::fromHex("010000000200000000000000").toBase64())));
    EXPECT_TRUE(Read(Cd() + u'/' + kRootPage).contains(u"href=\"WEB/index.html\""_s));
}

// The old archive stays whole until a new one is complete: a run that fails, one that finds
// the folder locked by an editor and one that is killed halfway all leave it as it was.
TEST_F(SpdexwebTest, TheOldArchiveStaysUntilTheNewOneIsComplete)
{
    Write();
    const QMap<QString, QByteArray> before = Contents(Web());
    ASSERT_FALSE(before.isEmpty());

    ASSERT_EQ(TakeEditLock(Cd() + u'/' + kEditLockFile), EditLock::Taken); // as an editor's program does
    QProcess locked;
    locked.start(QStringLiteral(SPIELDEX_WEB), {Cd()});
    locked.waitForFinished(-1);
    EXPECT_EQ(locked.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(locked.readAllStandardError()).contains(u"wird gerade bearbeitet"_s));
    ReleaseEditLock();
    EXPECT_EQ(Contents(Web()), before);

    const QByteArray table = ReadBytes(Cd() + u'/' + kGameTableFile);
    WriteBytes(Cd() + u'/' + kGameTableFile, "kein Tabellenformat");
    EXPECT_THROW(Write(), EUserError);
    EXPECT_EQ(Contents(Web()), before);
    WriteBytes(Cd() + u'/' + kGameTableFile, table);

    // A run killed as soon as its new archive has pages, many games so it is still writing.
    QProcess mkdemo;
    mkdemo.start(QStringLiteral(SPIELDEX_MKDEMO), {Cd(), u"--games"_s, u"2000"_s, u"--tables-only"_s});
    ASSERT_TRUE(mkdemo.waitForFinished(-1));
    Write();
    const QMap<QString, QByteArray> big = Contents(Web());
    QProcess run;
    run.start(QStringLiteral(SPIELDEX_WEB), {Cd()});
    ASSERT_TRUE(run.waitForStarted());
    const QString staging = Cd() + u"/.WEB-neu-"_s + QString::number(run.processId()) + u"/spiele"_s;
    while (run.state() == QProcess::Running && QDir(staging).isEmpty(QDir::Files))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    ASSERT_EQ(run.state(), QProcess::Running) << "the run ended before it could be stopped";
    ::kill(pid_t(run.processId()), SIGKILL);
    run.waitForFinished(-1);
    EXPECT_EQ(Contents(Web()), big);
    EXPECT_TRUE(QFileInfo::exists(staging)); // what it left, tidied by the next run
    Write();
    EXPECT_FALSE(QFileInfo::exists(staging));
}

// The tool's answers: help, refusals with the reason, and a folder it must not replace.
TEST_F(SpdexwebTest, ExitStatusAndRefusals)
{
    const auto run = [](const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral(SPIELDEX_WEB), arguments);
        process.waitForFinished(-1);
        return std::make_tuple(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                               QString::fromUtf8(process.readAllStandardError()));
    };
    ASSERT_TRUE(QDir().mkpath(root.path() + u"/eigenes"_s));
    WriteBytes(root.path() + u"/eigenes/brief.txt"_s, "nicht löschen");
    const struct {
        QStringList arguments;
        int status;
        QString says;
    } cases[] = {
        {{u"--help"_s}, 0, u"Aufruf: spdexweb"_s},
        {{u"--bunt"_s}, 2, u"spdexweb --help"_s},
        {{root.path() + u"/fehlt"_s}, 2, u"fehlt"_s},
        {{u"--ziel"_s, root.path() + u"/eigenes"_s, Cd()}, 1, u"kein Web-Archiv des Spieldex"_s},
        {{Cd()}, 0, u"Web-Archiv geschrieben"_s},
    };
    for (const auto &c : cases) {
        const auto [status, out, err] = run(c.arguments);
        EXPECT_EQ(status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE((out + err).contains(c.says)) << (out + err).toStdString();
    }
    EXPECT_EQ(ReadBytes(root.path() + u"/eigenes/brief.txt"_s), "nicht löschen");
}

// A copy for a web server brings the screenshots it shows and the faces along.
TEST_F(SpdexwebTest, ACopyForAWebServerIsSelfContained)
{
    const QString target = root.path() + u"/server/spieldex"_s;
    ASSERT_TRUE(QDir().mkpath(root.path() + u"/server"_s));
    Write(target);
    EXPECT_TRUE(QFileInfo::exists(target + u"/DATA/199812/gut.png"_s));
    EXPECT_FALSE(QFileInfo::exists(target + u"/DATA/199812/kaputt.png"_s)); // never shown
    EXPECT_TRUE(QFileInfo::exists(target + u"/fonts/LiberationSans-Bold.woff2"_s));
    EXPECT_TRUE(Read(target + u"/spieldex.css"_s).contains(u"url(\"fonts/LiberationSans-Regular.woff2\")"_s));
    EXPECT_TRUE(Read(target + u"/spiele/zeppelin-199812.html"_s).contains(u"src=\"../DATA/199812/gut.png\""_s));
    EXPECT_FALSE(QFileInfo::exists(Web())); // the CD folder untouched
    Write(target); // and written again over itself
    EXPECT_TRUE(QFileInfo::exists(target + u"/index.html"_s));
}
