/*
 * Tests reading and writing table files, which are SQLite databases holding one table named
 * records, through ReadTableFile, WriteTable, TClientDataSet and the save hook. Files are built
 * either by the program's own writer or by raw SQL, and are then read back to check field types,
 * row order, values and the German error messages. Folder helpers record each file's bytes and
 * modification time before and after a read, so any write beside the table is caught. The
 * killed-save test runs its own binary again as a child, stops it at each save point and checks
 * what is left on disk. A sweep loads a few hundred damaged tables.
 */
#include "DemoData.h"
#include "TClientDataSet.h"
#include "TableFile.h"
#include "TableSchemas.h"
#include "TableTestData.h"
#include "TestFiles.h"
#include "UserErrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Renders each field as "name TYPE size". Every type other than Integer prints as TEXT, so a
// column declared INT with no length comes out as "Seite INTEGER 0".
QStringList SchemaOf(const QString &path)
{
    const TableData table = ReadTableFile(path);
    QStringList columns;
    for (const FieldDef &f : table.fields)
        columns << u"%1 %2 %3"_s.arg(f.name).arg(f.type == FieldType::Integer ? u"INTEGER"_s : u"TEXT"_s).arg(f.size);
    return columns;
}

} // namespace

TEST(TableFile, RoundTripKeepsTypesNullsEmptyTextsAndStoredOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.cds"_s);
    WriteTable(path, MixedFields(), kRows);
    const TableData table = ReadTableFile(path);
    ASSERT_EQ(table.fields.size(), 3u);
    EXPECT_EQ(table.fields[1].type, FieldType::Integer);
    // The third field's declared size comes back from the file unchanged.
    EXPECT_EQ(table.fields[2].size, 255);
    EXPECT_EQ(AllRows(table), kRows);
}

TEST(TableFile, GameTableHasTheDocumentedColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kGameTableFile);
    WriteTable(path, GameTableFields(), {});
    // What any SQLite tool sees.
    EXPECT_EQ(QueryText(path, u"SELECT group_concat(name || ' ' || type, ', ') FROM pragma_table_info('records')"_s),
              u"TITEL VARCHAR(64), AUSGABE VARCHAR(64), SEITE INTEGER, WERTUNG INTEGER, GRAFIK INTEGER, "
              u"SOUND INTEGER, EINSTIEG INTEGER, KOMPLEXI INTEGER, STEUERUNG INTEGER, MULTIPLAY INTEGER, "
              u"ANSPRUCH VARCHAR(64), GENRE VARCHAR(64), HERSTELLER VARCHAR(64), TESTVER VARCHAR(64), "
              u"BETRIEBS VARCHAR(64), SPRACHE VARCHAR(64), MULTIPLAYT VARCHAR(64), DDKARTE VARCHAR(64), "
              u"HARDWAREM VARCHAR(64), HARDWAREE VARCHAR(64), TESTER VARCHAR(64), EXTRAS VARCHAR(64), "
              u"ZUSATZCD VARCHAR(64), BILDNAME VARCHAR(64)"_s);
    // Writing the tips fields to the same path leaves only the tips columns, so the file's table
    // is replaced, not extended.
    WriteTable(path, TipsTableFields(), {});
    EXPECT_EQ(QueryText(path, u"SELECT group_concat(name || ' ' || type, ', ') FROM pragma_table_info('records')"_s),
              u"Titel VARCHAR(64), Ausgabe VARCHAR(64), Seite INTEGER, Art VARCHAR(64), Hinweis VARCHAR(255)"_s);
}

TEST(TableFile, FilesOfOtherToolsAreReadByDeclaredTypeInRowidOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fremd.cds"_s);
    // Rowids are given out of order (30, 10, 20), and the stored values disagree with the declared
    // types: the text '12' in an INT column, the integer 7 in a TEXT column, the real 2.0 in a
    // BIGINT column.
    RunSql(path, u"CREATE TABLE records (Titel VARCHAR(10), Seite INT, Notiz TEXT, Preis BIGINT);"
                 u"INSERT INTO records(rowid, Titel, Seite, Notiz, Preis) VALUES (30, 'drei', '12', 7, 2.0);"
                 u"INSERT INTO records(rowid, Titel, Seite, Notiz, Preis) VALUES (10, 'eins', NULL, 'x', -1);"
                 u"INSERT INTO records(rowid, Titel, Seite, Notiz, Preis) VALUES (20, 'zwei', 5, '', NULL);"_s);
    const TableData table = ReadTableFile(path);
    // INT and BIGINT both become Integer, and VARCHAR(10) keeps its length as the size, while a
    // plain TEXT column has size 0.
    EXPECT_EQ(SchemaOf(path),
              (QStringList{u"Titel TEXT 10"_s, u"Seite INTEGER 0"_s, u"Notiz TEXT 0"_s, u"Preis INTEGER 0"_s}));
    const auto rows = AllRows(table);
    ASSERT_EQ(rows.size(), 3u);
    // Rows come back in rowid order: rows[0] is rowid 10, rows[1] is rowid 20, rows[2] is rowid
    // 30.
    EXPECT_EQ(rows[0][0], FieldValue(u"eins"_s));
    EXPECT_EQ(rows[1][1], FieldValue(qint64(5)));
    EXPECT_EQ(rows[2][1], FieldValue(qint64(12))); // a number stored as text
    EXPECT_EQ(rows[2][2], FieldValue(u"7"_s));     // a number in a text column reads as text
    // The real 2.0 in a BIGINT column reads as the whole number 2.
    EXPECT_EQ(rows[2][3], FieldValue(qint64(2)));
}

TEST(TableFile, UnreadableFilesRaiseTheOpenErrorAndLeaveTheTableAsItWas)
{
    QTemporaryDir dir;
    ScopedCurrentDir here(dir.path());
    // Three unusable files: 47 bytes of plain text with no database header, a real database
    // without a records table, and fehlt.cds, which is never created.
    WriteBytes(u"kaputt.cds"_s, QByteArray("this is not a database at all, not even close.", 47));
    RunSql(u"leer.cds"_s, u"CREATE TABLE andere (x INTEGER)"_s);
    WriteTable(u"gut.cds"_s, MixedFields(), kRows);

    TClientDataSet ds;
    ds.LoadFromFile(u"gut.cds"_s);
    // All three failures give the same message with the name as passed, and the data set keeps the
    // three rows loaded from gut.cds.
    for (const QString &name : {u"fehlt.cds"_s, u"kaputt.cds"_s, u"leer.cds"_s}) {
        EXPECT_EQ(ErrorOf([&] { ds.LoadFromFile(name); }), u"Datei %1 kann nicht geöffnet werden"_s.arg(name));
        EXPECT_EQ(ds.RecordCount(), 3);
        EXPECT_EQ(ds.FieldByName(u"Titel"_s).toText(), u"Zündstoff: Söldner's Rückkehr"_s);
    }
}

// A table read ahead on a thread of its own gives what reading it in its turn gives, its
// message naming the file as asked; a read of another file is not answered by it.
TEST(TableFile, AReadAheadGivesTheTableOrTheMessageOfTheReadItself)
{
    QTemporaryDir dir;
    ScopedCurrentDir here(dir.path());
    WriteTable(u"gut.cds"_s, MixedFields(), kRows);
    WriteBytes(u"kaputt.cds"_s, QByteArray("this is not a database at all, not even close.", 47));
    const auto rows = AllRows(ReadTableFile(u"gut.cds"_s));

    // The first argument is the file to read, the second the name a later read will ask for. The
    // failing read of kaputt.cds in between is not answered by this read-ahead, and the following
    // read of gut.cds must match the direct read.
    ReadTableFileAhead(dir.filePath(u"gut.cds"_s), u"gut.cds"_s);
    EXPECT_EQ(ErrorOf([] { ReadTableFile(u"kaputt.cds"_s); }), u"Datei kaputt.cds kann nicht geöffnet werden"_s);
    EXPECT_EQ(AllRows(ReadTableFile(u"gut.cds"_s)), rows);

    // A read-ahead of a broken file keeps its failure, and the read in its turn raises the same
    // message with the short name.
    ReadTableFileAhead(dir.filePath(u"kaputt.cds"_s), u"kaputt.cds"_s);
    EXPECT_EQ(ErrorOf([] { ReadTableFile(u"kaputt.cds"_s); }), u"Datei kaputt.cds kann nicht geöffnet werden"_s);
}

TEST(TableFile, ValuesThatAreNoWholeNumberAreReportedWithRowAndField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.cds"_s);
    // Letters, a fraction, and floats beyond the 64-bit range, where a plain conversion fails.
    for (const QString &value : {u"'zwölf'"_s, u"2.5"_s, u"9.3e18"_s, u"-1e300"_s, u"9e999"_s}) {
        SCOPED_TRACE(value.toStdString());
        QFile::remove(path);
        // The bad value sits in row 2 behind a valid row 1, so the message must count records from
        // 1. 9.3e18, for one, lies just above the largest 64-bit integer, about 9.22e18.
        RunSql(path, u"CREATE TABLE records (TITEL VARCHAR(64), SEITE INTEGER);"
                     u"INSERT INTO records VALUES ('a', 1), ('b', %1);"_s.arg(value));
        const QString message = ErrorOf([&] { ReadTableFile(path); });
        EXPECT_TRUE(message.contains(u"keine gültige ganze Zahl für das Feld 'SEITE'"_s)) << message.toStdString();
        EXPECT_TRUE(message.contains(u"Datensatz 2"_s)) << message.toStdString();
    }
}

TEST(TableFile, AHugeValueIsRefusedInAWholeNumberColumnWithAShortMessageAndKeptInAText)
{
    QTemporaryDir dir;
    for (const int megabytes : {1, 16}) {
        SCOPED_TRACE(megabytes);
        const QString path = dir.filePath(u"gross%1.cds"_s.arg(megabytes));
        // megabytes << 20 gives 1,048,576 or 16,777,216. printf('%.*c', n, c) repeats c n times,
        // so row 1 gets a huge title and row 2 a huge run of 7s ending in 'x', which is not a
        // number.
        RunSql(path, u"CREATE TABLE records (TITEL VARCHAR(64), SEITE INTEGER);"
                     u"INSERT INTO records VALUES (printf('%.*c', %1, 'x'), 1);"
                     u"INSERT INTO records VALUES ('b', printf('%.*c', %1, '7') || 'x');"_s.arg(megabytes << 20));
        const QString message = ErrorOf([&] { ReadTableFile(path); });
        // Only a short prefix of the offending value is quoted, followed by an ellipsis.
        EXPECT_TRUE(message.contains(u"'7777777777777777777777777777777777777777…'"_s)) << message.left(200).toStdString();
        EXPECT_LT(message.size(), 200) << "the value is quoted cut short";

        // With row 2's number valid again, only the huge title remains, and it must be read in
        // full.
        RunSql(path, u"UPDATE records SET SEITE = 2 WHERE TITEL = 'b'"_s); // the huge text alone: kept
        EXPECT_EQ(ReadTableFile(path).records.text(0, 0).size(), megabytes << 20);
    }
}

namespace {

// Every file of a folder with its bytes and modification time.
std::map<QString, std::pair<QByteArray, qint64>> Snapshot(const QString &folder)
{
    // Keyed by file name and limited to plain files, so two snapshots match only when the same
    // files exist with the same bytes and the same millisecond times.
    std::map<QString, std::pair<QByteArray, qint64>> files;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files[file.fileName()] = {ReadBytes(file.filePath()), file.lastModified().toMSecsSinceEpoch()};
    return files;
}

// Sets the modification time of every file of a folder to a day long past.
void BackdateFiles(const QString &folder)
{
    // Moving every time far into the past makes a rewrite within the same second still show as a
    // changed time.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
}

// A table in WAL mode whose last rows may stay in its -wal, as a crashed writer leaves them.
void WriteWalTable(const QString &path, bool leavePendingFrames)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // With checkpoint-on-close off, and wal_autocheckpoint=0 during the inserts, the rows stay in
    // the -wal file rather than reaching the main file.
    if (leavePendingFrames)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE records (TITEL VARCHAR(64), SEITE INTEGER);"
                           "INSERT INTO records VALUES ('a', 1), ('b', 2), ('c', 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST(TableFile, ReadingChangesNoFileBesideTheTableWhateverItsJournal)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"rollback journal", [](const QString &p) {
             RunSql(p, u"CREATE TABLE records (TITEL VARCHAR(64), SEITE INTEGER);"
                       u"INSERT INTO records VALUES ('a', 1), ('b', 2), ('c', 3);"_s);
         }},
        {"WAL, checkpointed", [](const QString &p) { WriteWalTable(p, false); }},
        {"WAL with pending frames", [](const QString &p) {
             WriteWalTable(p, true);
             // The -wal must still hold frames, or this case would be no different from the
             // checkpointed one.
             ASSERT_GT(QFileInfo(p + u"-wal"_s).size(), 0);
         }},
        {"WAL with a leftover -shm", [](const QString &p) {
             WriteWalTable(p, false);
             // A -shm of arbitrary bytes beside the table. The read must neither rewrite nor
             // remove it, which the second snapshot would show.
             WriteBytes(p + u"-shm"_s, QByteArray(32768, '\x7f'));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"t.cds"_s);
        c.make(path);
        BackdateFiles(dir.path()); // a write, however quick, then shows in the times too
        const auto before = Snapshot(dir.path());
        const TableData table = ReadTableFile(path);
        EXPECT_EQ(table.records.size(), 3) << "the rows in the -wal are read as well";
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
}

TEST(TableFile, LoadsFromAReadOnlyMedium)
{
    // A folder that can be made read-only. Where that is not possible here, the test is skipped
    // with the reason given.
    ScratchMount medium;
    if (!medium.available())
        GTEST_SKIP() << medium.reason().toStdString();
    const QString plain = medium.path() + u"/spdex_d.cds"_s;
    const QString wal = medium.path() + u"/wal.cds"_s;
    WriteTable(plain, MixedFields(), kRows);
    WriteTable(wal, MixedFields(), kRows);
    RunSql(wal, u"PRAGMA journal_mode=WAL"_s); // such a file needs extra files beside it when opened normally
    ASSERT_TRUE(medium.makeReadOnly());

    for (const QString &path : {plain, wal}) {
        TClientDataSet ds;
        ds.LoadFromFile(path);
        EXPECT_EQ(ds.RecordCount(), 3) << path.toStdString();
    }
    // After both loads, only the two table files are present: no -wal, -shm or journal was created
    // beside them.
    EXPECT_EQ(QDir(medium.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(TableFile, SaveOnAReadOnlyMediumFailsAndChangesNothing)
{
    ScratchMount medium;
    if (!medium.available())
        GTEST_SKIP() << medium.reason().toStdString();
    const QString path = medium.path() + u"/t.cds"_s;
    WriteTable(path, MixedFields(), kRows);
    const QByteArray before = ReadBytes(path);
    ASSERT_TRUE(medium.makeReadOnly());

    TClientDataSet ds;
    ds.LoadFromFile(path);
    const QString message = ErrorOf([&] { ds.SaveToFile(path); });
    EXPECT_TRUE(message.contains(u"kann nicht gespeichert werden"_s)) << message.toStdString();
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(TableFile, ClosedTableIsNeverSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.cds"_s);
    WriteTable(path, MixedFields(), kRows);
    const QByteArray before = ReadBytes(path);
    TClientDataSet ds;
    // The failed load leaves ds without a table, so the save throws instead of writing over path.
    EXPECT_THROW(ds.LoadFromFile(dir.filePath(u"fehlt.cds"_s)), EDatabaseError);
    EXPECT_THROW(ds.SaveToFile(path), EDatabaseError);
    EXPECT_EQ(ReadBytes(path), before);
}

namespace {

// The checks a table file must pass after any stop: SQLite finds it sound, it has the game
// table's columns and one of the given row counts. Returns its row count, or -1.
int SoundGameTable(const QString &path)
{
    // A missing path or a folder gives -1 before SQLite is asked.
    if (!QFileInfo(path).isFile())
        return -1;
    if (QueryText(path, u"PRAGMA integrity_check"_s) != u"ok"_s)
        return -1;
    QStringList columns;
    for (const FieldDef &field : ReadTableFile(path).fields)
        columns << field.name;
    QStringList expected;
    for (const FieldDef &field : GameTableFields())
        expected << field.name;
    if (columns != expected)
        return -1;
    return QueryText(path, u"SELECT count(*) FROM records"_s).toInt();
}

// Set in the environment of the process the killed-save test starts: "<point> <games>".
constexpr char kStopVariable[] = "SPIELDEX_TEST_SAVE_STOP";
// Printed by the child on its standard output; the parent waits for this line before killing it.
constexpr char kStoppedLine[] = "the save waits at its point";

// The hook lambda captures nothing, so it records into this namespace-level vector.
std::vector<SavePoint> passedPoints;

// The points, in order, that writing the demo tables with this many games passes.
std::vector<SavePoint> PointsOfASave(int games)
{
    QTemporaryDir dir;
    passedPoints.clear();
    // The hook is called once for each point the save passes, in order, and is removed again
    // before returning.
    SetSaveTestHook([](SavePoint point) { passedPoints.push_back(point); });
    WriteDemoTables(dir.path(), games);
    SetSaveTestHook(nullptr);
    return passedPoints;
}

// The save that is killed, in a process of its own: writes the demo tables into the current
// folder and, at the given point, says so and waits for the kill.
void SaveAndWaitAtPoint(int point, int games)
{
    // Static so the capture-free hook can count down. With point 2, the first two calls return (2
    // becomes 1, then 0), and the third call sees 0 and stops.
    static int pointsLeft;
    pointsLeft = point;
    SetSaveTestHook([](SavePoint) {
        if (pointsLeft-- != 0)
            return;
        std::cout << kStoppedLine << std::endl;
        // The parent never writes to stdin, so the kill ends the child here. If stdin ends first,
        // _Exit leaves at once without running exit handlers.
        std::getchar(); // blocks until the kill
        std::_Exit(1);
    });
    WriteDemoTables(QDir::currentPath(), games);
}

} // namespace

// Saves of 20,000 games killed at every point of their run, in both tables' saves: the game
// table is the old one until the rename and the new one from then on, always whole, and
// edit mode's start leaves no temporary file behind.
TEST(TableFile, ASaveKilledAtAnyOfItsPointsLeavesTheOldOrTheNewTableWhole)
{
    // In the child this test only runs the save and stops; the parent's checks below are skipped.
    if (qEnvironmentVariableIsSet(kStopVariable)) { // this test started again by itself, as the save it kills
        const QList<QByteArray> order = qgetenv(kStopVariable).split(' ');
        ASSERT_EQ(order.size(), 2);
        return SaveAndWaitAtPoint(order[0].toInt(), order[1].toInt());
    }
    QTemporaryDir dir;
    const QString game = dir.filePath(kGameTableFile);
    WriteDemoTables(dir.path(), 20000); // the old table
    ASSERT_EQ(SoundGameTable(game), 20000);

    // Each save writes the game count that differs from the table in place (19999 or 20000), so
    // old and new can be told apart. The point list is recorded for each count.
    const std::map<int, std::vector<SavePoint>> pointsOf = {{19999, PointsOfASave(19999)}, {20000, PointsOfASave(20000)}};
    const testing::TestInfo *self = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        u"--gtest_filter=%1.%2"_s.arg(QString::fromUtf8(self->test_suite_name()), QString::fromUtf8(self->name()));
    // Runs until the point index passes the list for the next count. If a stop falls before the
    // rename, the table stays at 20000 and the next save again writes 19999.
    for (size_t point = 0;; ++point) {
        const int old = SoundGameTable(game);
        const int games = old == 20000 ? 19999 : 20000; // the new table differs from the one in place
        const std::vector<SavePoint> &points = pointsOf.at(games);
        if (point >= points.size())
            break;
        SCOPED_TRACE(testing::Message() << "point " << point << " (" << int(points[point]) << ") of " << points.size());
        QProcess save;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromUtf8(kStopVariable), u"%1 %2"_s.arg(point).arg(games));
        save.setProcessEnvironment(environment);
        save.setWorkingDirectory(dir.path());
        // The child is this same binary filtered to this one test, working in dir, so
        // WriteDemoTables(currentPath) writes there.
        save.start(QCoreApplication::applicationFilePath(), {filter});
        QByteArray said;
        // Reads output until the line appears, or until 60 seconds pass with nothing new.
        while (!said.contains(kStoppedLine) && save.waitForReadyRead(60000))
            said += save.readAllStandardOutput();
        ASSERT_TRUE(said.contains(kStoppedLine)) << said.toStdString() << save.readAllStandardError().toStdString();
        save.kill(); // as hard as a power cut: no handler of the program runs
        ASSERT_TRUE(save.waitForFinished(60000));

        const auto gameRenamed = std::find(points.begin(), points.end(), SavePoint::Renamed);
        // True from the first Renamed point on. If Renamed is absent, the iterator is end, its
        // index equals the list's size, and no point counts as renamed.
        const bool renamed = point >= size_t(gameRenamed - points.begin());
        EXPECT_EQ(SoundGameTable(game), renamed ? games : old) << (renamed ? "not the new table" : "not the old table");
        // After clearing leftovers for both tables, no file named .spdex_* may remain in the
        // folder.
        RemoveSaveLeftovers(game); // what edit mode does at its start
        RemoveSaveLeftovers(dir.filePath(kTipsTableFile));
        EXPECT_TRUE(QDir(dir.path()).entryList({u".spdex_*"_s}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A few hundred damaged game tables go through the real table code: each ends in a loaded
// table or a German message and leaves the folder as it was.
TEST(TableFileSweep, EveryDamagedTableLoadsOrIsRefusedInGermanAndStaysAsItWas)
{
    QTemporaryDir source;
    const QString good = source.filePath(u"gut.cds"_s);
    // 300 games with only Titel, Ausgabe and Wertung set; g % 101 keeps Wertung within 0 to 100.
    RecordStore games(int(GameTableFields().size()));
    for (int g = 0; g < 300; ++g) {
        std::vector<FieldValue> row(GameTableFields().size(), FieldValue::null());
        row[kTitel] = FieldValue(u"Spiel Nummer %1 mit einem längeren Titel"_s.arg(g));
        row[kAusgabe] = FieldValue(u"Nr. 1998-12"_s);
        row[kWertung] = FieldValue(qint64(g % 101));
        games.append(row);
    }
    WriteTableFile(good, GameTableFields(), games);
    const QByteArray valid = ReadBytes(good);

    struct Variant {
        QString what;
        std::function<void(const QString &path)> make;
    };
    std::vector<Variant> variants;
    const auto bytes = [](const QByteArray &content) { return [content](const QString &p) { WriteBytes(p, content); }; };
    // A fixed seed makes the damaged variants the same on every run.
    std::mt19937 random(1998);
    for (int i = 0; i <= 60; ++i) // truncations, the empty file among them
        variants.push_back({u"cut at %1"_s.arg(valid.size() * i / 60), bytes(valid.left(valid.size() * i / 60))});
    for (int i = 0; i < 120; ++i) { // the header
        QByteArray changed = valid;
        // Offsets below 100 fall inside the SQLite file header.
        changed[random() % 100] = char(random());
        variants.push_back({u"header byte"_s, bytes(changed)});
    }
    for (int i = 0; i < 200; ++i) { // the b-tree pages
        QByteArray changed = valid;
        for (int f = 0, n = 1 + int(random() % 16); f < n; ++f)
            changed[100 + qsizetype(random() % quint32(valid.size() - 100))] = char(random());
        variants.push_back({u"page bytes"_s, bytes(changed)});
    }
    const auto sql = [](const QString &statements) { return [statements](const QString &p) { RunSql(p, statements); }; };
    variants.push_back({u"another table's name"_s, sql(u"CREATE TABLE spiele (TITEL VARCHAR(64))"_s)});
    variants.push_back({u"columns missing"_s, sql(u"CREATE TABLE records (TITEL VARCHAR(64)); INSERT INTO records VALUES ('a')"_s)});
    variants.push_back({u"no columns to speak of"_s, sql(u"CREATE TABLE records (x)"_s)});
    variants.push_back({u"a text in a number column"_s,
                        sql(u"CREATE TABLE records (TITEL VARCHAR(64), SEITE INTEGER); INSERT INTO records VALUES ('a', 'x')"_s)});
    variants.push_back({u"a huge number text"_s,
                        sql(u"CREATE TABLE records (TITEL VARCHAR(64), SEITE INTEGER);"
                            u"INSERT INTO records VALUES ('a', printf('%.*c', 1000000, '9'))"_s)});
    variants.push_back({u"WAL with a damaged -wal"_s, [&valid](const QString &p) {
                            WriteWalTable(p, false);
                            // The -wal is replaced by the first 5000 bytes of the valid table
                            // file.
                            WriteBytes(p + u"-wal"_s, valid.left(5000));
                        }});
    // Snapshot lists plain files only, so a folder at the table's path leaves both snapshots
    // empty.
    variants.push_back({u"a folder in its place"_s, [](const QString &p) { QDir().mkpath(p); }});

    int loaded = 0, refused = 0;
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.what.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(kGameTableFile);
        v.make(path);
        BackdateFiles(dir.path());
        const auto before = Snapshot(dir.path());
        TClientDataSet table;
        // A load that throws EUserError counts as refused and must name the file; any other
        // exception is a failure.
        try {
            table.LoadFromFile(path);
            ++loaded;
        } catch (const EUserError &error) {
            ++refused;
            EXPECT_TRUE(error.message().startsWith(u"Datei "_s)) << error.message().left(100).toStdString();
        } catch (...) {
            ADD_FAILURE() << "neither a table nor the engine's message";
        }
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
    // More than 50 refusals are required, so most of the damage must actually be detected.
    EXPECT_GT(refused, 50);
    // Printed in gtest's own column style, so the counts line up with the test output.
    std::cout << "[          ] " << variants.size() << " tables: " << loaded << " loaded, " << refused
              << " refused\n";
}
