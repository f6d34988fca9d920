/*
 * Tests the CD check both as the CheckCd function and as the spdexcheck program in a process of
 * its own. It covers every kind of finding on small crafted folders, equal results with one thread
 * and with several, exit status and JSON, the German report text, the files a start reads, and the
 * web archive's age and links. Each test builds a CD folder in a temporary directory from game
 * rows, tip rows and raw files, then compares the findings in the order the check reports them.
 * Web findings are compared apart from those about tables.
 */
#include "CdCheck.h"
#include "PngBuilder.h"
#include "TableSchemas.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Row = std::vector<FieldValue>;
using Severity = Finding::Severity;

// A valid two-colour PNG in alternating columns; a header given changes how the image is made, and
// screenshot-wrong-kind uses width 100 for that.
QByteArray GoodShot(const PngHeader &header = {})
{
    return PngFile(header, {qRgb(1, 2, 3), qRgb(200, 100, 0)}, [](int x, int) { return x % 2; });
}

// A game of issue 1998-12 with its screenshot a.png; `change` makes it awkward.
Row Game(const QString &title, const std::function<void(Row &)> &change = {})
{
    // Every field starts null, so only the title, the issue, the overall rating 80 and the picture
    // name are set; the index constants pick the columns.
    Row row(kGameFieldCount, FieldValue::null());
    row[kTitel] = FieldValue(title);
    row[kAusgabe] = FieldValue(u"Nr. 1998-12"_s);
    row[kWertung] = FieldValue(qint64(80));
    row[kBildname] = FieldValue(u"a.png"_s);
    // The change runs last and may overwrite or null any of these fields.
    if (change)
        change(row);
    return row;
}

Row Tip(const QString &title, const QString &note = u"Tipp"_s)
{
    // The tip's fields in table order: title, issue Nr. 1999-01, page 3, kind "Cheat" and the
    // note.
    return {FieldValue(title), FieldValue(u"Nr. 1999-01"_s), FieldValue(qint64(3)), FieldValue(u"Cheat"_s),
            FieldValue(note)};
}

// The default files hold one good screenshot at the place Game names, so a folder of plain games
// has a picture to find.
struct Files {
    std::vector<Row> games;
    std::vector<Row> tips = {};
    std::vector<std::pair<QString, QByteArray>> files = {{u"DATA/199812/a.png"_s, GoodShot()}};
    // False leaves the games table out entirely, as the table-unreadable case needs.
    bool writeGames = true;
};

// A CD folder in a temporary directory with the tables and screenshots given.
struct CdFolder {
    explicit CdFolder(const Files &content)
    {
        if (content.writeGames)
            WriteTable(dir.filePath(kGameTableFile), GameTableFields(), content.games);
        // The tips table is always written, even without rows.
        WriteTable(dir.filePath(kTipsTableFile), TipsTableFields(), content.tips);
        for (const auto &[path, bytes] : content.files) {
            // Paths are relative to the CD root; each file's parent folders are made first.
            QDir(dir.path()).mkpath(QFileInfo(path).path());
            WriteBytes(dir.filePath(path), bytes);
        }
    }
    // Members are constructed before the constructor's body, so the folder exists when the tables
    // are written into it; it is removed with this object.
    QTemporaryDir dir;
};

// What a finding must say, message aside (nothing: null).
struct Expected {
    // A null pointer or a record of 0 means the finding must have no such value; the message only
    // has to be non-empty.
    Severity severity;
    const char *kind;
    const char *table;
    int record;
    const char16_t *field, *title, *path, *suggestion;
};

std::optional<QString> Text(const char16_t *text)
{
    // A null pointer gives nullopt, so an expected null compares against an absent optional.
    return text ? std::optional(QString::fromUtf16(text)) : std::nullopt;
}

void ExpectFinding(const Finding &f, const Expected &e)
{
    EXPECT_EQ(f.severity, e.severity);
    EXPECT_EQ(f.kind, QString::fromLatin1(e.kind));
    EXPECT_EQ(f.table, e.table ? std::optional(QString::fromLatin1(e.table)) : std::nullopt);
    // Record 0 stands for no record, since the cases count records from 1.
    EXPECT_EQ(f.record, e.record ? std::optional(e.record) : std::nullopt);
    EXPECT_EQ(f.field, Text(e.field));
    EXPECT_EQ(f.title, Text(e.title));
    EXPECT_EQ(f.path, Text(e.path));
    EXPECT_EQ(f.suggestion, Text(e.suggestion));
    EXPECT_FALSE(f.message.isEmpty());
}

// The findings about tables and screenshots, without those about the web archive, which
// the crafted folders of these tests lack.
std::vector<Finding> TableFindings(const CheckReport &report)
{
    std::vector<Finding> findings;
    for (const Finding &f : report.findings)
        if (!f.kind.startsWith(u"web-"_s))
            findings.push_back(f);
    return findings;
}

// Runs the built spdexcheck and waits up to a minute; standard output and error are read only when
// asked for. A timeout fails the test, and its exit code is still returned.
int RunCheck(const QStringList &arguments, QByteArray *out = nullptr, QByteArray *err = nullptr)
{
    QProcess check;
    check.start(QStringLiteral(SPIELDEX_CHECK), arguments);
    EXPECT_TRUE(check.waitForFinished(60000));
    if (out)
        *out = check.readAllStandardOutput();
    if (err)
        *err = check.readAllStandardError();
    return check.exitCode();
}

} // namespace

TEST(CdCheck, EachKindOnCraftedFoldersWithItsExactFinding)
{
    const Row good = Game(u"Gutes Spiel"_s);
    // The first 200 bytes of a good PNG: a file that ends early.
    const QByteArray damaged = GoodShot().left(200);
    // A second game with a picture of its own.
    const auto ownShot = [](Row &r) { r[kBildname] = FieldValue(u"b.png"_s); };
    const std::vector<std::pair<QString, QByteArray>> twoShots = {{u"DATA/199812/a.png"_s, GoodShot()},
                                                                  {u"DATA/199812/b.png"_s, GoodShot()}};
    struct Case {
        const char *what;
        Files files;
        std::vector<Expected> expected;
    };
    // Findings are expected in the order the check reports them, records counting from 1 in stored
    // order. A missing picture leaves a.png unused, so that case also gets a warning with no table
    // or record. Only a tip with the exact title matches: "gutes spiel " differs in case and a
    // trailing space, is still an error, and gets the game's title as suggestion. For
    // screenshot-shared, "./a.png" names the same file as "a.png", while a.png under the 1999-01
    // folder is another file; only games after the first are reported.
    const Case cases[] = {
        {"title-empty", {{good, Game(u""_s, ownShot)}, {}, twoShots},
         {{Severity::Error, "title-empty", "spdex_d.cds", 2, u"TITEL", u"", nullptr, nullptr}}},
        {"screenshot-missing", {{Game(u"X"_s, [](Row &r) { r[kBildname] = FieldValue(u"fehlt.png"_s); })}},
         {{Severity::Error, "screenshot-missing", "spdex_d.cds", 1, u"BILDNAME", u"X", u"DATA/199812/fehlt.png", nullptr},
          {Severity::Warning, "screenshot-unused", nullptr, 0, nullptr, nullptr, u"DATA/199812/a.png", nullptr}}},
        {"screenshot-not-png", {{good}, {}, {{u"DATA/199812/a.png"_s, "GIF89a, kein PNG"}}},
         {{Severity::Error, "screenshot-not-png", "spdex_d.cds", 1, u"BILDNAME", u"Gutes Spiel", u"DATA/199812/a.png",
           nullptr}}},
        {"screenshot-wrong-kind", {{good}, {}, {{u"DATA/199812/a.png"_s, GoodShot({.width = 100})}}},
         {{Severity::Error, "screenshot-wrong-kind", "spdex_d.cds", 1, u"BILDNAME", u"Gutes Spiel",
           u"DATA/199812/a.png", nullptr}}},
        {"screenshot-damaged", {{good}, {}, {{u"DATA/199812/a.png"_s, damaged}}},
         {{Severity::Error, "screenshot-damaged", "spdex_d.cds", 1, u"BILDNAME", u"Gutes Spiel", u"DATA/199812/a.png",
           nullptr}}},
        {"tip-without-game", {{good}, {Tip(u"Gutes Spiel"_s), Tip(u"gutes spiel "_s), Tip(u"Anderes"_s)}},
         {{Severity::Error, "tip-without-game", "spdex_t.cds", 2, u"Titel", u"gutes spiel ", nullptr, u"Gutes Spiel"},
          {Severity::Error, "tip-without-game", "spdex_t.cds", 3, u"Titel", u"Anderes", nullptr, nullptr}}},
        {"no-screenshot", {{good, Game(u"Ohne Bild"_s, [](Row &r) { r[kBildname] = FieldValue::null(); })}},
         {{Severity::Warning, "no-screenshot", "spdex_d.cds", 2, u"BILDNAME", u"Ohne Bild", nullptr, nullptr}}},
        {"key-not-digits",
         {{Game(u"K"_s, [](Row &r) { r[kAusgabe] = FieldValue(u"Nr. 19x8-12"_s); })}, {},
          {{u"DATA/19x812/a.png"_s, GoodShot()}}},
         {{Severity::Warning, "key-not-digits", "spdex_d.cds", 1, u"AUSGABE", u"K", nullptr, nullptr}}},
        {"title-duplicate", {{good, Game(u"Gutes Spiel"_s, ownShot)}, {}, twoShots},
         {{Severity::Warning, "title-duplicate", "spdex_d.cds", 1, u"TITEL", u"Gutes Spiel", nullptr, nullptr},
          {Severity::Warning, "title-duplicate", "spdex_d.cds", 2, u"TITEL", u"Gutes Spiel", nullptr, nullptr}}},
        {"rating-out-of-range", {{Game(u"R"_s, [](Row &r) { r[kGrafik] = FieldValue(qint64(101)); })}},
         {{Severity::Warning, "rating-out-of-range", "spdex_d.cds", 1, u"GRAFIK", u"R", nullptr, nullptr}}},
        {"rating-missing, only for the overall rating",
         {{Game(u"R"_s, [](Row &r) {
             // A null WERTUNG is the one finding here; the null GRAFIK beside it gives none of its
             // own.
             r[kWertung] = FieldValue::null();
             r[kGrafik] = FieldValue::null();
         })}},
         {{Severity::Warning, "rating-missing", "spdex_d.cds", 1, u"WERTUNG", u"R", nullptr, nullptr}}},
        {"text-too-long", {{good}, {Tip(u"Gutes Spiel"_s, QString(256, u'x'))}},
         {{Severity::Warning, "text-too-long", "spdex_t.cds", 1, u"Hinweis", u"Gutes Spiel", nullptr, nullptr}}},
        {"screenshot-unused", {{good}, {}, {{u"DATA/199812/a.png"_s, GoodShot()}, {u"DATA/000000/b.png"_s, GoodShot()}}},
         {{Severity::Warning, "screenshot-unused", nullptr, 0, nullptr, nullptr, u"DATA/000000/b.png", nullptr}}},
        {"program-missing: the Windows one",
         {{good}, {}, {{u"DATA/199812/a.png"_s, GoodShot()}, {u"spieldex"_s, "ELF"}, {u"autorun.inf"_s, ""}}},
         {{Severity::Warning, "program-missing", nullptr, 0, nullptr, nullptr, u"spieldex.exe", nullptr}}},
        {"program-missing: the Linux one", {{good}, {}, {{u"DATA/199812/a.png"_s, GoodShot()}, {u"spieldex.exe"_s, "MZ"}}},
         {{Severity::Warning, "program-missing", nullptr, 0, nullptr, nullptr, u"spieldex", nullptr}}},
        {"both programs", {{good}, {}, {{u"DATA/199812/a.png"_s, GoodShot()}, {u"spieldex"_s, "E"}, {u"spieldex.exe"_s, "M"}}},
         {}},
        {"screenshot-shared: the games beyond the first; the same name under another AUSGABE's folder is another file",
         {{good, Game(u"Zweites"_s), Game(u"Anderes Heft"_s, [](Row &r) { r[kAusgabe] = FieldValue(u"Nr. 1999-01"_s); }),
           Game(u"Drittes"_s, [](Row &r) { r[kBildname] = FieldValue(u"./a.png"_s); })},
          {},
          {{u"DATA/199812/a.png"_s, GoodShot()}, {u"DATA/199901/a.png"_s, GoodShot()}}},
         {{Severity::Warning, "screenshot-shared", "spdex_d.cds", 2, u"BILDNAME", u"Zweites", u"DATA/199812/a.png", nullptr},
          {Severity::Warning, "screenshot-shared", "spdex_d.cds", 4, u"BILDNAME", u"Drittes", u"DATA/199812/a.png",
           nullptr}}},
        {"table-unreadable, the tips still checked", {{}, {Tip(u"Gutes Spiel"_s, QString(256, u'x'))}, {}, false},
         {{Severity::Error, "table-unreadable", "spdex_d.cds", 0, nullptr, nullptr, u"spdex_d.cds", nullptr},
          {Severity::Warning, "text-too-long", "spdex_t.cds", 1, u"Hinweis", u"Gutes Spiel", nullptr, nullptr}}},
    };
    // The counts must match first, so an extra or a missing finding stops the case before fields
    // are compared.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without any program file there is no program-missing warning; it comes only when one of
        // spieldex and spieldex.exe is there without the other.
        CdFolder folder(c.files);
        // With writeGames false the games table is absent: it is reported as table-unreadable with
        // the file as path, and the tips are still checked.
        const std::vector<Finding> findings = TableFindings(CheckCd(folder.dir.path()));
        ASSERT_EQ(findings.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            ExpectFinding(findings[i], c.expected[i]);
    }
}

TEST(CdCheck, TheSameFindingsWithOneThreadAndWithSeveral)
{
    Files files;
    // Forty games, each naming its own picture: when g % 4 is 3 there is no file and when it is 1
    // the file is cut to 300 bytes, so ten pictures are missing and ten damaged.
    for (int g = 0; g < 40; ++g) {
        const QString name = u"s%1.png"_s.arg(g);
        files.games.push_back(Game(u"Spiel %1"_s.arg(g), [&name](Row &r) { r[kBildname] = FieldValue(name); }));
        if (g % 4 != 3)
            files.files.push_back({u"DATA/199812/"_s + name, g % 4 == 1 ? GoodShot().left(300) : GoodShot()});
    }
    CdFolder folder(files);
    // The first option is the thread count; the JSON of both reports, with the findings in their
    // order, must be equal.
    const QJsonObject one = ReportJson(CheckCd(folder.dir.path(), {1, {}, {}}));
    const QJsonObject several = ReportJson(CheckCd(folder.dir.path(), {4, {}, {}}));
    EXPECT_EQ(one, several);
    EXPECT_EQ(one[u"errors"_s].toInt(), 20); // ten damaged, ten missing
}

TEST(CdCheck, ExitStatusAndJsonOfTheProgram)
{
    // One game with its one tip and its screenshot: nothing wrong with the tables.
    const Files clean{{Game(u"Gutes Spiel"_s)}, {Tip(u"Gutes Spiel"_s)}};
    Files warningsOnly = clean;
    warningsOnly.games.push_back(Game(u"Ohne Bild"_s, [](Row &r) { r[kBildname] = FieldValue::null(); }));
    Files withError = clean;
    // The lower-case tip title finds no game, so this is the one error.
    withError.tips.push_back(Tip(u"gutes spiel"_s));
    struct Case {
        const char *what;
        const Files *files;
        int status;
    };
    // The exit status is 1 only with an error; warnings, the missing web archive among them, still
    // give 0.
    for (const Case &c : {Case{"clean", &clean, 0}, Case{"warnings only", &warningsOnly, 0},
                          Case{"an error", &withError, 1}}) {
        SCOPED_TRACE(c.what);
        CdFolder folder(*c.files);
        QByteArray out;
        EXPECT_EQ(RunCheck({folder.dir.path()}, &out), c.status);
        // Every run prints the summary line, whatever the status.
        EXPECT_TRUE(out.contains("Geprüft: ")) << out.constData();
    }

    CdFolder folder(withError);
    QByteArray out;
    EXPECT_EQ(RunCheck({u"--json"_s, folder.dir.path()}, &out), 1);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << out.constData();
    EXPECT_EQ(json[u"folder"_s].toString(), folder.dir.path());
    EXPECT_EQ(json[u"games"_s].toInt(), 1);
    // Both tip rows are counted, the one without a game too.
    EXPECT_EQ(json[u"tips"_s].toInt(), 2);
    EXPECT_EQ(json[u"screenshots"_s].toInt(), 1);
    EXPECT_EQ(json[u"errors"_s].toInt(), 1);
    EXPECT_EQ(json[u"warnings"_s].toInt(), 1) << "the web archive is missing";
    const QJsonObject finding = json[u"findings"_s].toArray().at(0).toObject();
    EXPECT_EQ(finding[u"severity"_s].toString(), u"error"_s);
    EXPECT_EQ(finding[u"kind"_s].toString(), u"tip-without-game"_s);
    EXPECT_EQ(finding[u"table"_s].toString(), u"spdex_t.cds"_s);
    EXPECT_EQ(finding[u"record"_s].toInt(), 2);
    EXPECT_EQ(finding[u"field"_s].toString(), u"Titel"_s);
    EXPECT_EQ(finding[u"title"_s].toString(), u"gutes spiel"_s);
    // A value a finding lacks is written as JSON null rather than left out.
    EXPECT_TRUE(finding[u"path"_s].isNull());
    EXPECT_EQ(finding[u"suggestion"_s].toString(), u"Gutes Spiel"_s);
    EXPECT_FALSE(finding[u"message"_s].toString().isEmpty());

    QByteArray err;
    // A missing folder and a path that is a file, here the games table itself, each give status 2
    // and one message line naming the path.
    for (const auto &[argument, said] : {std::pair{u"gibt-es-nicht"_s, u"Den Ordner %1 gibt es nicht."_s},
                                         std::pair{kGameTableFile, u"%1 ist kein Ordner, sondern eine Datei."_s}}) {
        const QString path = folder.dir.filePath(argument);
        EXPECT_EQ(RunCheck({path}, nullptr, &err), 2);
        EXPECT_EQ(QString::fromUtf8(err).trimmed(), u"spdexcheck: "_s + said.arg(path));
    }
    // An unknown option gives status 2 with the usage text on the error stream.
    EXPECT_EQ(RunCheck({u"--unbekannt"_s}, nullptr, &err), 2);
    EXPECT_TRUE(err.startsWith("Aufruf: ")) << err.constData();
}

TEST(CdCheck, FindingsNameTheRecordAsAnEditorFindsItAndDamageInGerman)
{
    // The second game has neither issue nor picture; the report calls it "ohne Ausgabe".
    CdFolder folder({{Game(u"Gutes Spiel"_s), Game(u"Ohne Ausgabe"_s, [](Row &r) {
                          r[kAusgabe] = FieldValue::null();
                          r[kBildname] = FieldValue::null();
                      })},
                     {Tip(u"Gutes Spiel"_s), Tip(u"Niemandes Spiel"_s)},
                     {{u"DATA/199812/a.png"_s, GoodShot().left(200)}}});
    int progressTotal = -1;
    // The progress callback's second argument is the total; it must equal screenshotsNamed, which
    // is 1 here because only one game names a picture.
    const CheckReport report = CheckCd(folder.dir.path(), {1, [&](int, int total) { progressTotal = total; }, {}});
    EXPECT_EQ(progressTotal, report.screenshotsNamed) << "the progress line and the summary count alike";
    EXPECT_EQ(report.screenshotsNamed, 1);
    const QString text = ReportText(report);
    // Severities are padded to one width, "Fehler:" and "Warnung:" both taking ten characters; the
    // two errors are the damaged picture and the tip without a game.
    for (const QString &line :
         {u"Fehler:   spdex_d.cds, Spiel „Gutes Spiel“ (Ausgabe „Nr. 1998-12“), Zeile 1 der gespeicherten "
          u"Reihenfolge: Das Bild DATA/199812/a.png ist beschädigt: die Datei endet vorzeitig (Meldung von "
          u"libpng: „Read Error“)."_s,
          u"Warnung:  spdex_d.cds, Spiel „Ohne Ausgabe“ (ohne Ausgabe), Zeile 2 der gespeicherten Reihenfolge: "_s,
          u"Fehler:   spdex_t.cds, Tipp zu „Niemandes Spiel“ (Art „Cheat“, Seite 3), Zeile 2 der gespeicherten "
          u"Reihenfolge: "_s,
          u"Geprüft: 2 Spiele, 2 Tipps, 1 genanntes Bild (1 Datei unter DATA) – 2 Fehler, 3 Warnungen\n"_s})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\nin\n" << text.toStdString();
    // Records are named as rows of the stored order, never with "Nr.", which the issues use.
    EXPECT_FALSE(text.contains(u"Nr. 1 "_s) || text.contains(u"Nr. 2 "_s)) << "records named like issues";

    QJsonObject tip;
    // Keeps the last tip-without-game finding; this report has one.
    for (const QJsonValue finding : ReportJson(report)[u"findings"_s].toArray())
        if (finding[u"kind"_s] == u"tip-without-game"_s)
            tip = finding.toObject();
    EXPECT_EQ(tip[u"tipType"_s].toString(), u"Cheat"_s);
    // Kind and page come out as text, and the tip's issue is null in the JSON.
    EXPECT_EQ(tip[u"page"_s].toString(), u"3"_s);
    EXPECT_TRUE(tip[u"issue"_s].isNull());
    EXPECT_EQ(tip[u"where"_s].toString(),
              u"Tipp zu „Niemandes Spiel“ (Art „Cheat“, Seite 3), Zeile 2 der gespeicherten Reihenfolge"_s);
}

// A shared picture's finding names every other game that shows it, in the stored order.
TEST(CdCheck, SharedScreenshotNamesTheOtherGames)
{
    // Three games on the default a.png: the second and the third each get screenshot-shared, and
    // the finding for the third names both earlier games.
    const CdFolder folder({{Game(u"Abfangjäger"_s), Game(u"Sternenwacht"_s), Game(u"Drittes"_s)}});
    const CheckReport report = CheckCd(folder.dir.path());
    const std::vector<Finding> findings = TableFindings(report);
    ASSERT_EQ(findings.size(), 2u) << ReportText(report).toStdString();
    EXPECT_EQ(findings[1].message,
              u"Das Bild DATA/199812/a.png ist auch das Bild der Spiele „Abfangjäger“ (Ausgabe „Nr. 1998-12“) in "
              u"Zeile 1 und „Sternenwacht“ (Ausgabe „Nr. 1998-12“) in Zeile 2: ein neues Bild für eines ersetzt es "
              u"für alle. Geben Sie diesem Spiel ein eigenes (spdexbild --titel TITEL --name NAME BILD)."_s);
    // One picture is named, however many games share it.
    EXPECT_EQ(report.screenshotsNamed, 1);
}

// What a start reads, in its order: only files that are there, the faces as WOFF2 where the
// CD has them, and the screenshot of the first game in German title order (Ä as A), not
// of the first stored one.
TEST(CdCheck, StartFilesInTheOrderAStartReadsThem)
{
    // Zebra is stored first, but Äpfel sorts first with Ä read as A, so b.png is read and a.png is
    // not; Face.ttf is left out because the same face is there as WOFF2.
    const CdFolder cd({.games = {Game(u"Zebra"_s), Game(u"Äpfel"_s, [](Row &r) { r[kBildname] = FieldValue(u"b.png"_s); })},
                       .files = {{u"DATA/199812/a.png"_s, GoodShot()}, {u"DATA/199812/b.png"_s, GoodShot()},
                                 {u"spieldex"_s, "x"}, {u"translations/qtbase_de.qm.z"_s, "x"},
                                 {u"fonts/Face.ttf"_s, "x"}, {u"fonts/Face.woff2"_s, "x"},
                                 {u"autorun.sh"_s, "x"}, {u".xdg-volume-info"_s, "x"}}});
    EXPECT_EQ(StartFiles(cd.dir.path()),
              (QStringList{u".xdg-volume-info"_s, u"autorun.sh"_s, u"spieldex"_s, u"spdex_d.cds"_s,
                           u"translations/qtbase_de.qm.z"_s, u"fonts/Face.woff2"_s, u"DATA/199812/b.png"_s}));
    QByteArray out, err;
    EXPECT_EQ(RunCheck({u"--startdateien"_s, cd.dir.path()}, &out, &err), 0);
    // Windows line ends are turned into plain ones, so the comparison holds on either system.
    EXPECT_EQ(out.replace("\r\n", "\n"), ".xdg-volume-info\nautorun.sh\nspieldex\nspdex_d.cds\ntranslations/qtbase_de.qm.z\n"
                                         "fonts/Face.woff2\nDATA/199812/b.png\n");
}

TEST(CdCheck, HelpAndAFolderThatIsNoCd)
{
    QByteArray out, err;
    EXPECT_EQ(RunCheck({u"--help"_s}, &out, &err), 0);
    for (const char *option :
         {"Aufruf: spdexcheck [--json | --startdateien] [ORDNER]", "ORDNER", "--json", "--startdateien", "--help", "Rückgabewert"})
        EXPECT_TRUE(out.contains(option)) << option;
    EXPECT_TRUE(err.isEmpty());

    QTemporaryDir notACd;
    // Only a tips table and no games table: not a CD.
    WriteTable(notACd.filePath(kTipsTableFile), TipsTableFields(), {});
    for (const QStringList &arguments : {QStringList{notACd.path()}, QStringList{u"--json"_s, notACd.path()}}) {
        EXPECT_EQ(RunCheck(arguments, &out, &err), 2);
        EXPECT_TRUE(out.isEmpty()) << out.constData();
        const QString message = QString::fromUtf8(err).trimmed();
        // One line only, naming the folder once and the missing games table.
        EXPECT_EQ(message.count(u'\n'), 0) << "one message";
        EXPECT_EQ(message.count(notACd.path()), 1) << message.toStdString();
        EXPECT_TRUE(message.contains(u"spdex_d.cds"_s)) << message.toStdString();
    }
}

namespace {

// What a finding about the web archive must say; record 0: about no game; message: null
// when not compared, KOMMANDO for the command that writes the archive anew.
struct WebExpected {
    Severity severity;
    const char *kind;
    int record;
    const char16_t *title, *path, *link, *message;
};

std::vector<Finding> WebFindings(const CheckReport &report)
{
    std::vector<Finding> findings;
    for (const Finding &f : report.findings)
        if (f.kind.startsWith(u"web-"_s))
            findings.push_back(f);
    return findings;
}

void ExpectWebFindings(const CheckReport &report, const std::vector<WebExpected> &expected)
{
    const std::vector<Finding> findings = WebFindings(report);
    ASSERT_EQ(findings.size(), expected.size()) << ReportText(report).toStdString();
    // spdexweb followed by the checked folder: the command a finding offers and the text put in
    // for KOMMANDO.
    const QString command = u"spdexweb "_s + report.folder;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Finding &f = findings[i];
        const WebExpected &e = expected[i];
        SCOPED_TRACE(f.message.toStdString());
        EXPECT_EQ(f.severity, e.severity);
        EXPECT_EQ(f.kind, QString::fromLatin1(e.kind));
        // A finding with a record is about a game and names the games table.
        EXPECT_EQ(f.table, e.record ? std::optional(kGameTableFile) : std::nullopt);
        EXPECT_EQ(f.record, e.record ? std::optional(e.record) : std::nullopt);
        EXPECT_EQ(f.title, Text(e.title));
        EXPECT_EQ(f.path, Text(e.path));
        EXPECT_EQ(f.link, Text(e.link));
        // What the archive lacks, spdexweb writes; a link's target it may not.
        EXPECT_EQ(f.command, e.link ? std::nullopt : std::optional(command));
        // A null expected message means the message is not compared.
        if (e.message) {
            EXPECT_EQ(f.message, QString::fromUtf16(e.message).replace(u"KOMMANDO"_s, command));
        }
    }
}

} // namespace

// An archive as spdexweb writes it, then broken as an editor's later work breaks it.
TEST(CdCheck, WebArchiveMissingStaleOrWithoutAGamesPage)
{
#ifndef SPIELDEX_WEB
    // Without a spdexweb built for this machine there is no archive to break.
    GTEST_SKIP() << "spdexweb is built for this machine only";
#else
    struct Case {
        const char *what;
        std::function<void(const QDir &cd)> breakIt;
        std::vector<WebExpected> expected;
    };
    // remove(path) makes a breaking step that deletes one file of the archive and fails the case
    // if it was not there.
    const auto remove = [](const QString &path) { return [path](const QDir &cd) { ASSERT_TRUE(QFile::remove(cd.filePath(path))); }; };
    // Each case starts from a freshly written archive, breaks it one way and expects only those
    // findings. web-stale compares file times: the marker WEB/.spdexweb, or index.html once the
    // marker is gone, against the tables, and the message names only the tables newer than it.
    // Removing Alpha's page breaks the link from the start page and those from the other two
    // games' pages.
    const Case cases[] = {
        {"freshly written: nothing to say", [](const QDir &) {}, {}},
        {"web-missing", [](const QDir &cd) { ASSERT_TRUE(QDir(cd.filePath(u"WEB"_s)).removeRecursively()); },
         {{Severity::Warning, "web-missing", 0, nullptr, u"WEB", nullptr,
           u"Das Web-Archiv fehlt: ohne den Ordner WEB können Leser die Tests nicht im Browser lesen. Abhilfe: KOMMANDO"}}},
        {"web-stale: the tips changed after the archive was written",
         [](const QDir &cd) {
             const QDateTime written = QFileInfo(cd.filePath(u"WEB/.spdexweb"_s)).lastModified();
             QFile tips(cd.filePath(kTipsTableFile));
             ASSERT_TRUE(tips.open(QIODevice::ReadWrite));
             // The tips table is dated a minute after the marker; setFileTime needs the file open,
             // hence the read-write open.
             ASSERT_TRUE(tips.setFileTime(written.addSecs(60), QFileDevice::FileModificationTime));
         },
         {{Severity::Warning, "web-stale", 0, nullptr, u"WEB", nullptr,
           u"Das Web-Archiv in WEB ist älter als die Tabelle spdex_t.cds: der Browser zeigt die Tests nicht auf dem "
           u"Stand der Tabellen. Abhilfe: KOMMANDO"}}},
        {"web-stale: without the marker the start page dates the archive",
         [](const QDir &cd) {
             ASSERT_TRUE(QFile::remove(cd.filePath(u"WEB/.spdexweb"_s)));
             QFile page(cd.filePath(u"WEB/index.html"_s));
             ASSERT_TRUE(page.open(QIODevice::ReadWrite));
             const QDateTime games = QFileInfo(cd.filePath(kGameTableFile)).lastModified();
             // index.html is dated a minute before the games table; the tips table was written
             // after the games table, so both tables count as newer.
             ASSERT_TRUE(page.setFileTime(games.addSecs(-60), QFileDevice::FileModificationTime));
         },
         {{Severity::Warning, "web-stale", 0, nullptr, u"WEB", nullptr,
           u"Das Web-Archiv in WEB ist älter als die Tabellen spdex_d.cds und spdex_t.cds: der Browser zeigt die Tests "
           u"nicht auf dem Stand der Tabellen. Abhilfe: KOMMANDO"}}},
        {"web-game-missing, and the links to the page lead nowhere", remove(u"WEB/spiele/alpha-199812.html"_s),
         {{Severity::Warning, "web-game-missing", 2, u"Alpha", u"WEB/spiele/alpha-199812.html", nullptr,
           u"Das Web-Archiv hat keine Seite für das Spiel: WEB/spiele/alpha-199812.html fehlt. Abhilfe: KOMMANDO"},
          {Severity::Error, "web-link-broken", 0, nullptr, u"WEB/index.html", u"spiele/alpha-199812.html", nullptr},
          {Severity::Error, "web-link-broken", 0, nullptr, u"WEB/spiele/beta-199812.html", u"alpha-199812.html", nullptr},
          {Severity::Error, "web-link-broken", 0, nullptr, u"WEB/spiele/gamma-199812.html", u"alpha-199812.html", nullptr}}},
        {"web-link-broken: a page added with a dead link and one out of the folder",
         [](const QDir &cd) {
             WriteBytes(cd.filePath(u"WEB/neu.html"_s),
                        "<a href=\"spiele/beta-199812.html\">Beta</a> <a href=\"spiele/fehlt.html\">?</a>\n"
                        "<img src=\"../../aussen.png\" alt=\"\">\n");
         },
         {{Severity::Error, "web-link-broken", 0, nullptr, u"WEB/neu.html", u"spiele/fehlt.html",
           u"Der Verweis „spiele/fehlt.html“ in Zeile 1 führt ins Leere: WEB/spiele/fehlt.html gibt es nicht."},
          {Severity::Error, "web-link-broken", 0, nullptr, u"WEB/neu.html", u"../../aussen.png",
           u"Der Verweis „../../aussen.png“ in Zeile 2 führt aus dem CD-Ordner hinaus: auf der CD des Lesers gibt es "
           u"sein Ziel nicht."}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Stored order Beta, Alpha, Gamma; the pages go in title order.
        CdFolder cd({{Game(u"Beta"_s), Game(u"Alpha"_s), Game(u"Gamma"_s)}, {Tip(u"Beta"_s)}});
        // Writes the archive for the crafted folder, so each case starts from a fresh one.
        QProcess web;
        web.start(QStringLiteral(SPIELDEX_WEB), {cd.dir.path()});
        ASSERT_TRUE(web.waitForFinished(60000));
        ASSERT_EQ(web.exitCode(), 0) << web.readAllStandardError().constData();
        // Without skin pictures every page would also report broken picture links, and no case
        // could match.
        if (QDir(cd.dir.filePath(u"WEB/bilder"_s)).isEmpty())
            GTEST_SKIP() << "this build's spdexweb has no skin pictures for the web (WEB/bilder is empty): every "
                            "page's pictures would lead nowhere";
        // Breaks the archive only after the skip test, so a skipped run leaves nothing half done.
        c.breakIt(QDir(cd.dir.path()));
        ExpectWebFindings(CheckCd(cd.dir.path()), c.expected);
    }
#endif
}

// Every link of every page, the CD's root page too, followed as a browser reading the disc
// follows it.
TEST(CdCheck, WebLinksFollowedAsABrowserReadsThem)
{
    struct Line {
        const char16_t *html, *link, *message; // link and message of a link that leads nowhere
    };
    const Line lines[] = {
        {u"<a href=\"../index.html\">A</a> <a href=\"../index.html#suche\">B</a> <a href=\"../index.html?x=1#y\">C</a> "
         u"<a href=\"#oben\">D</a> <a href=\"?seite=2\">E</a>", nullptr, nullptr},
        {u"<a href=\"https://example.org/fehlt.html\">A</a> <a href=\"mailto:redaktion@example.org\">B</a> "
         u"<img src=\"data:image/png;base64,AAAA\"> <a href=\"javascript:history.back()\">C</a>", nullptr, nullptr},
        {u"<img src=\"../bilder/a%20b.png\" srcset=\"../bilder/%C3%A4.png 2x\"> <img src=\"../../DATA/199812/a.png\"> "
         u"<img src='../bilder/a&amp;b.png' alt=\"\"> <a\nhref = ../index.html>", nullptr, nullptr},
        {u"<p>href=\"nirgends.html\" als Text</p><!-- <a href=\"nirgends.html\"> -->", nullptr, nullptr},
        {u"<script>document.write('<a href=\"nirgends.html\">');</script><style>a{background:url(nirgends.png)}</style>",
         nullptr, nullptr},
        {u"<img src=\"../bilder/a%20b.png\" srcset=\"../bilder/a%20b.png 1x, ../bilder/fehlt@2x.png 2x\">",
         u"../bilder/fehlt@2x.png",
         u"Der Verweis „../bilder/fehlt@2x.png“ in Zeile 7 führt ins Leere: WEB/bilder/fehlt@2x.png gibt es nicht."},
        {u"<a href=../tipps/gutes-spiel-199812.html>Tipps</a>", u"../tipps/gutes-spiel-199812.html",
         u"Der Verweis „../tipps/gutes-spiel-199812.html“ in Zeile 8 führt ins Leere: "
         u"WEB/tipps/gutes-spiel-199812.html gibt es nicht."},
        {u"<a HREF=\"../Fehlt%20%C3%BC.html?x=1#y\">", u"../Fehlt%20%C3%BC.html?x=1#y",
         u"Der Verweis „../Fehlt%20%C3%BC.html?x=1#y“ in Zeile 9 führt ins Leere: WEB/Fehlt ü.html gibt es nicht."},
        {u"<a href=\"../../../draussen.html\">", u"../../../draussen.html",
         u"Der Verweis „../../../draussen.html“ in Zeile 10 führt aus dem CD-Ordner hinaus: auf der CD des Lesers gibt "
         u"es sein Ziel nicht."},
        {u"<a href=\"/etc/hostname\">", u"/etc/hostname",
         u"Der Verweis „/etc/hostname“ in Zeile 11 führt aus dem CD-Ordner hinaus: auf der CD des Lesers gibt es sein "
         u"Ziel nicht."},
        {u"<a href=\"../bilder/fehlt@2x.png\">schon genannt</a>", nullptr, nullptr},
    };
    QString page;
    std::vector<WebExpected> expected = {
        {Severity::Error, "web-link-broken", 0, nullptr, u"Testberichte im Browser.html", u"WEB/liste/teil-001.html",
         u"Der Verweis „WEB/liste/teil-001.html“ in Zeile 3 führt ins Leere: WEB/liste/teil-001.html gibt es nicht."}};
    for (const Line &line : lines) {
        // Each entry ends with a newline, so page lines follow the entries, counting the break
        // inside the third one.
        page += QString::fromUtf16(line.html) + u'\n';
        if (line.link)
            expected.push_back({Severity::Error, "web-link-broken", 0, nullptr, u"WEB/spiele/gutes-spiel-199812.html",
                                line.link, line.message});
    }
    // The empty files under WEB exist only as link targets; their contents are never read as
    // pictures.
    const CdFolder cd({{Game(u"Gutes Spiel"_s)},
                       {},
                       {{u"DATA/199812/a.png"_s, GoodShot()},
                        {u"WEB/.spdexweb"_s, ""},
                        {u"WEB/index.html"_s, "<a href=\"spiele/gutes-spiel-199812.html\">Gutes Spiel</a>"},
                        {u"WEB/bilder/a b.png"_s, ""},
                        {u"WEB/bilder/ä.png"_s, ""},
                        {u"WEB/bilder/a&b.png"_s, ""},
                        {u"WEB/spiele/gutes-spiel-199812.html"_s, page.toUtf8()},
                        {u"Testberichte im Browser.html"_s,
                         "<a href=\"WEB/index.html\">Tests</a>\n<a href=\"WEB/spiele/\">Spiele</a>\n"
                         "<a href=\"WEB/liste/teil-001.html\">Teil 1</a>\n"}}});
    // The same findings, in the same order, with one thread and with three.
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        int pages = 0;
        // The third option reports page progress; its total counts every page that is checked.
        const CheckReport report = CheckCd(cd.dir.path(), {threads, {}, [&pages](int, int total) { pages = total; }});
        ExpectWebFindings(report, expected);
        EXPECT_EQ(pages, 3) << "the root page, the start page and the game's page";
        // The last finding is the /etc/hostname link; a broken link carries no command in the
        // JSON, as spdexweb does not repair links.
        const QJsonObject json = ReportJson(report)[u"findings"_s].toArray().last().toObject();
        EXPECT_EQ(json[u"link"_s].toString(), u"/etc/hostname"_s);
        EXPECT_TRUE(json[u"command"_s].isNull());
    }
}
