/*
 * Checks a Spieldex CD folder as the program would see it and turns each problem into a Finding;
 * the file also builds the start-file list, tests folders and writes text and JSON reports.
 * CheckCd makes the folder current with InFolder, loads both tables and checks each game's title,
 * picture key, BILDNAME and ratings row by row. It then decodes each named screenshot once on all
 * cores and files a finding per game from the result. Tips are matched to game titles and the web
 * archive's findings are added, then NameRecords fills in the record names before findings without
 * a record follow. A stable sort orders everything last.
 */
#include "CdCheck.h"

#include "FileErrors.h"
#include "ScreenshotFile.h"
#include "ParallelWork.h"
#include "TClientDataSet.h"
#include "TableSchemas.h"
#include "WebCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

using Severity = Finding::Severity;

// The rating columns checked for a range of 0 to 100; only kWertung also warns when it is Null.
constexpr GameField kRatingFields[] = {kWertung, kGrafik, kSound, kEinstieg, kKomplexi, kSteuerung, kMultiplay};

QString Quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

// nullopt for Null, so a missing value stays apart from an empty text.
std::optional<QString> TextOf(const FieldValue &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toText();
}

// A title as the program's tip lookup compares it: Null, a text or a number, exactly.
QString ExactKey(const FieldValue &value)
{
    // The prefix keeps the kinds apart: a text "12" gives T12, a number 12 gives I12, and Null
    // gives N, which no text can equal.
    return value.isNull() ? u"N"_s : (value.isText() ? u"T"_s : u"I"_s) + value.toText();
}

// A title without regard to case and surrounding blanks.
QString LooseKey(const FieldValue &value)
{
    // Callers skip Null values before using it.
    return value.toText().trimmed().toCaseFolded();
}

// Makes the CD folder current while it lives, as the program works in its own folder.
class InFolder {
public:
    // The current directory is process-wide: while an InFolder lives, relative paths opened on any
    // thread, as in DecodeAll, resolve inside the folder.
    explicit InFolder(const QString &folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
    // Restores the previous directory on any exit from the scope, including an exception.
    ~InFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// data is read only when loaded is true; a failed load leaves a table-unreadable finding instead.
struct LoadedTable {
    TClientDataSet data;
    bool loaded = false;
};

// Loads a table by its relative name, inside the folder that InFolder made current.
void Load(LoadedTable &table, const QString &file, std::vector<Finding> &findings)
{
    try {
        table.data.LoadFromFile(file);
        table.loaded = true;
    } catch (const std::exception &error) {
        Finding &f = findings.emplace_back();
        f.kind = u"table-unreadable"_s;
        // Table and path are both the file's name, so the finding sorts with that table's findings
        // but names no record.
        f.table = f.path = file;
        // Where the system refuses the file itself, its reason says more than the table's.
        const int refused = OpenForReadingError(file);
        f.message = u"Die Tabelle %1 kann nicht gelesen werden: %2"_s.arg(
            file, refused ? SystemErrorText(refused) + u'.' : QString::fromUtf8(error.what()));
    }
}

// code starts as ssNoFile, so a file that could not be opened keeps that result, and openError
// says why.
struct Decoded {
    int code = ssNoFile;
    QString damage; // libpng's words for a damaged file
    int openError = 0; // why the file could not be opened (errno)
};

// The screenshots' codes, decoded on several threads at once, each with its own bitmap.
QHash<QString, Decoded> DecodeAll(const QStringList &paths, const CheckOptions &options)
{
    std::vector<Decoded> codes(size_t(paths.size()));
    // Each worker decodes into its own QImage. Results go into codes by index, so no two threads
    // touch one entry.
    RunOnAllCores<QImage>(
        int(paths.size()), options.threads,
        [&](int i, QImage &bitmap) {
            // errno is cleared so that the value after a failed fopen is fopen's own.
            errno = 0;
            if (std::FILE *file = std::fopen(QFile::encodeName(paths[i]).constData(), "rb")) {
                codes[size_t(i)].code = DecodeScreenshot(file, bitmap);
                // Read on the same thread right after the decode it belongs to.
                codes[size_t(i)].damage = ScreenshotDecodeError();
                std::fclose(file);
            } else {
                codes[size_t(i)].openError = errno;
            }
        },
        options.progress);
    // Keyed by path, so each game's shot finds the result for its file.
    QHash<QString, Decoded> byPath;
    for (qsizetype i = 0; i < paths.size(); ++i)
        byPath.insert(paths[i], codes[size_t(i)]);
    return byPath;
}

// Appends findings to a vector owned by the caller; Add turns the 0-based row into the 1-based
// record used in messages.
class Checker {
public:
    Checker(std::vector<Finding> &findings) : findings_(findings) {}

    // A finding about the record in `row` (0-based) of a table; what names the record is
    // filled in later, from the table.
    void Add(Severity severity, const QString &kind, const QString &table, int row, const std::optional<QString> &field,
             const std::optional<QString> &path, const QString &message,
             const std::optional<QString> &suggestion = std::nullopt)
    {
        Finding &f = findings_.emplace_back();
        f.severity = severity;
        f.kind = kind;
        f.table = table;
        f.record = row + 1;
        f.field = field;
        f.path = path;
        f.suggestion = suggestion;
        f.message = message;
    }

    // Texts longer than their field's size, in either table.
    void TextLengths(const TClientDataSet &table, const QString &file)
    {
        for (int row = 0; row < table.RecordCount(); ++row) {
            for (int f = 0; f < table.FieldCount(); ++f) {
                const FieldDef &def = table.FieldDefAt(f);
                const FieldValue value = table.ValueAtRow(row, f);
                // Only Text fields with a positive size are measured, in UTF-16 code units: a
                // 45-character text in a field of 40 gives one warning.
                if (def.type != FieldType::Text || def.size <= 0 || value.isNull() || value.toText().size() <= def.size)
                    continue;
                Add(Severity::Warning, u"text-too-long"_s, file, row, def.name, std::nullopt,
                    u"Der Text in %1 hat %2 Zeichen, das Feld fasst %3; die Seite zeigt ihn, ein Export und "
                    u"Import kürzen ihn."_s.arg(def.name).arg(value.toText().size()).arg(def.size));
            }
        }
    }

private:
    std::vector<Finding> &findings_;
};

// Gives -1 when the table lacks the field; the value lambda in CheckCd then reads Null.
int FieldOrMinus(const TClientDataSet &table, GameField field)
{
    return table.FieldIndex(GameFieldName(field));
}

// What libpng's words for a damaged file mean, in German; libpng's own text stays beside it.
QString DamageReason(const QString &libpng)
{
    // An empty text means the decoder failed without any words from libpng, which is taken as a
    // missing or invalid palette.
    if (libpng.isEmpty())
        return u"die Farbpalette fehlt oder ist ungültig"_s;
    struct Meaning {
        std::array<QStringView, 4> words; // unused places stay empty
        QStringView reason;
    };
    // The first whose words libpng's text contains, in this order.
    static const Meaning meanings[] = {
        {{u"Read Error", u"unexpected end"}, u"die Datei endet vorzeitig"},
        {{u"CRC"}, u"eine Prüfsumme stimmt nicht: die Datei wurde verändert oder falsch übertragen"},
        {{u"Not enough image data"}, u"die Bilddaten sind unvollständig"},
        {{u"Too much image data", u"Extra compressed data"}, u"die Datei enthält mehr Bilddaten, als das Bild fasst"},
        {{u"filter"}, u"eine Bildzeile ist mit einem unbekannten Filter gespeichert"},
        {{u"IHDR"}, u"der Bildkopf ist fehlerhaft"},
        {{u"PLTE", u"palette"}, u"die Farbpalette ist fehlerhaft"},
        {{u"IDAT", u"invalid", u"incorrect", u"too many"}, u"die komprimierten Bilddaten sind fehlerhaft"},
    };
    // The entries are tried in order, each entry's words case-insensitively, so order decides.
    // "IDAT: CRC error" contains CRC, which comes before IDAT, and so gives the checksum reason.
    for (const Meaning &meaning : meanings)
        for (QStringView words : meaning.words)
            if (!words.isEmpty() && libpng.contains(words, Qt::CaseInsensitive))
                return meaning.reason.toString();
    // A text matching no entry gets a general reason.
    return u"die Datei ist fehlerhaft aufgebaut"_s;
}

QString DamageMessage(const QString &path, const QString &libpng)
{
    // libpng's own words are added in quotes only when there are any.
    QString message = u"Das Bild %1 ist beschädigt: %2"_s.arg(path, DamageReason(libpng));
    if (!libpng.isEmpty())
        message += u" (Meldung von libpng: %1)"_s.arg(Quoted(libpng));
    return message + u'.';
}

// row is 0-based; path is as ScreenshotPath builds it.
struct Shot {
    int row;
    QString path;
};

// Games beyond the first that name one picture file: each a warning naming the others, for a
// new picture for one of them would change them all.
void SharedScreenshots(Checker &checker, const std::vector<Shot> &shots, const std::function<QString(int)> &gameName)
{
    // Only names equal but for case can lead to one file: those are compared on the medium.
    QHash<QString, std::vector<const Shot *>> alike;
    // Grouping by case-folded path first limits the file-system queries to names that could match
    // at all.
    for (const Shot &shot : shots)
        alike[shot.path.toCaseFolded()].push_back(&shot);
    // The hash order varies, but the final sort in CheckCd puts the findings in order.
    for (const auto &candidates : std::as_const(alike)) {
        if (candidates.size() < 2)
            continue;
        std::vector<std::vector<const Shot *>> files; // each file's games, in stored order
        // Within a group, each shot joins the first file whose first shot is the same file as it.
        // Shots stay in stored order because shots is filled row by row.
        for (const Shot *shot : candidates) {
            const auto same = std::find_if(files.begin(), files.end(), [shot](const auto &file) {
                return SameScreenshotFile(file.front()->path, shot->path);
            });
            if (same == files.end())
                files.push_back({shot});
            else
                same->push_back(shot);
        }
        for (const auto &file : files) {
            // The first game of each file gets no warning; each later one gets a warning that
            // lists all the others.
            for (size_t i = 1; i < file.size(); ++i) {
                QStringList others;
                for (const Shot *other : file)
                    if (other != file[i])
                        others << gameName(other->row);
                // At most ten names are listed. With twelve others, nine are joined by commas, "
                // und " adds the tenth, and " und 2 weitere" follows. With one other, the list is
                // just that name.
                const qsizetype shown = std::min<qsizetype>(others.size(), 10);
                QString listed = others.mid(0, shown - 1).join(u", "_s);
                listed += (listed.isEmpty() ? QString() : u" und "_s) + others.at(shown - 1);
                if (others.size() > shown)
                    listed += u" und %1 weitere"_s.arg(others.size() - shown);
                checker.Add(Severity::Warning, u"screenshot-shared"_s, kGameTableFile, file[i]->row,
                            GameFieldName(kBildname), file[i]->path,
                            (others.size() == 1 ? u"Das Bild %1 ist auch das Bild des Spiels %2: "_s
                                                : u"Das Bild %1 ist auch das Bild der Spiele %2: "_s)
                                    .arg(file[i]->path, listed)
                                + u"ein neues Bild für eines ersetzt es für alle. Geben Sie diesem Spiel ein eigenes "
                                  u"(spdexbild --titel TITEL --name NAME BILD)."_s);
            }
        }
    }
}

// Fills in what names each finding's record: the title, and a game's issue or a tip's
// kind and page, from the table the finding is about.
void NameRecords(std::vector<Finding> &findings, const LoadedTable &games, const LoadedTable &tips)
{
    // Runs after every finding with a record has been added. Findings without a table or record,
    // or whose row lies outside a loaded table, keep their name parts empty.
    for (Finding &f : findings) {
        if (!f.table || !f.record)
            continue;
        const bool isGame = *f.table == kGameTableFile;
        // Any table other than the game table is treated as the tips table.
        const LoadedTable &table = isGame ? games : tips;
        const int row = *f.record - 1;
        if (!table.loaded || row < 0 || row >= table.data.RecordCount())
            continue;
        // A missing column leaves that part of the name as nullopt.
        const auto text = [&](const QString &field) {
            const int index = table.data.FieldIndex(field);
            return index < 0 ? std::nullopt : TextOf(table.data.ValueAtRow(row, index));
        };
        if (isGame) {
            f.title = text(GameFieldName(kTitel));
            f.issue = text(GameFieldName(kAusgabe));
        } else {
            f.title = text(TipFieldName(kTipTitel));
            f.tipType = text(TipFieldName(kTipArt));
            f.page = text(TipFieldName(kTipSeite));
        }
    }
}

} // namespace

// The files to read first, in this order; each is kept only if it exists as a regular file in the
// folder.
QStringList StartFiles(const QString &folder)
{
    const QDir dir(folder);
    // The game table is read on a thread of its own from the start on, beside the rest.
    // What the systems read when the disc goes in comes first: Windows' autorun.inf, a Linux
    // desktop's name, icon and start file for the disc.
    QStringList files{u"autorun.inf"_s, u".xdg-volume-info"_s, u".spieldex.png"_s, u"autorun.sh"_s, u"spieldex"_s,
                      kGameTableFile, u"translations/qtbase_de.qm.z"_s, u"fonts/fonts.conf"_s};
    // The Linux program reads the faces as WOFF2 where the CD has them (see ProgramFonts).
    const QDir fonts(dir.filePath(u"fonts"_s));
    // Sorted by name; the TTF and OTF faces are taken only when there is no WOFF2 face.
    QStringList faces = fonts.entryList({u"*.woff2"_s}, QDir::Files, QDir::Name);
    if (faces.isEmpty())
        faces = fonts.entryList({u"*.ttf"_s, u"*.otf"_s}, QDir::Files, QDir::Name);
    for (const QString &face : std::as_const(faces))
        files << u"fonts/"_s + face;
    try {
        // The table is loaded by its relative name, so the folder is made current for the load.
        const InFolder inFolder(folder);
        TClientDataSet games;
        games.LoadFromFile(kGameTableFile);
        // Sorting by title and taking the first record finds the game on the first page, whose
        // picture is then read early.
        games.SetIndexFieldNames(GameFieldName(kTitel));
        games.First();
        const FieldValue name = games.FieldByName(GameFieldName(kBildname));
        // An empty table, or a game without a BILDNAME, adds no picture.
        if (games.RecordCount() > 0 && !name.isNull() && !name.toText().isEmpty())
            files << QDir::cleanPath(u"DATA/"_s + PictureKey(games.FieldByName(GameFieldName(kAusgabe))) + u'/' + name.toText());
    } catch (const std::exception &) {
        // A table the program cannot read shows no first page: nothing more to read first.
    }
    files << u"spieldex.exe"_s;
    // Names that are absent or are not regular files drop out here, so the list names only what
    // can be read.
    files.removeIf([&dir](const QString &file) { return !QFileInfo(dir.filePath(file)).isFile(); });
    return files;
}

bool IsCdFolder(const QString &folder)
{
    // A folder counts as a CD folder when the game table exists in it as a regular file; nothing
    // else is checked.
    return QFileInfo(QDir(folder).filePath(kGameTableFile)).isFile();
}

QString CdFolderProblem(const QString &folder)
{
    // First checks whether the path is a folder at all, then whether the table is there.
    if (const QString notAFolder = NotAFolderText(folder); !notAFolder.isEmpty())
        return notAFolder;
    if (IsCdFolder(folder))
        return {};
    const QString table = QDir(folder).filePath(kGameTableFile);
    // An open error other than ENOENT, while the table cannot even be seen, is reported with the
    // system's reason; otherwise the message says the table is missing.
    if (const int error = OpenForReadingError(table); error && error != ENOENT && !QFileInfo::exists(table))
        return u"Im Ordner %1 kann die Spieletabelle %2 nicht gesucht werden: %3."_s.arg(folder, kGameTableFile,
                                                                                          SystemErrorText(error));
    return u"Der Ordner %1 ist kein CD-Ordner des Spieldex: die Spieletabelle %2 fehlt."_s.arg(folder, kGameTableFile);
}

QString ScreenshotPath(const FieldValue &ausgabe, const QString &name)
{
    // cleanPath resolves dots in the name: key 199812 and name ../x.png give DATA/x.png.
    return QDir::cleanPath(u"DATA/"_s + PictureKey(ausgabe) + u'/' + name);
}

bool SameScreenshotFile(const QString &a, const QString &b)
{
    // Equal strings match without asking the file system, whether or not the file exists.
    if (a == b)
        return true;
    // Names that differ in more than case are never taken as one file.
    if (a.compare(b, Qt::CaseInsensitive) != 0)
        return false;
    // Converted through UTF-8 so the file system sees the bytes of the name.
    const auto native = [](const QString &path) {
        const QByteArray utf8 = path.toUtf8();
        return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t *>(utf8.constData()), size_t(utf8.size())));
    };
    std::error_code error;
    // Only names that differ just in case get here, and equivalent asks whether both resolve to
    // one file. The result is false when the comparison reports an error, as when a file is
    // missing.
    return std::filesystem::equivalent(native(a), native(b), error) && !error;
}

int CheckReport::Count(Finding::Severity severity) const
{
    // Counts the findings of one severity, for the summary and the JSON totals.
    return int(std::count_if(findings.begin(), findings.end(),
                             [severity](const Finding &f) { return f.severity == severity; }));
}

QString ShellQuoted(const QString &argument)
{
    // An argument made only of these characters needs no quoting in a POSIX shell.
    static const QRegularExpression plain(u"^[A-Za-z0-9_./+,:@%=-]+$"_s);
    if (plain.match(argument).hasMatch())
        return argument;
    // Otherwise the argument is put in single quotes, and each inner quote is closed, escaped and
    // reopened: it's becomes 'it'\''s'. An empty argument does not match the pattern and becomes
    // ''.
    return u"'"_s + QString(argument).replace(u"'"_s, u"'\\''"_s) + u"'"_s;
}

QString RepairCommand(const QString &folder)
{
    // The command shown to the editor and stored in screenshot-wrong-kind findings; spdexbild
    // --reparieren acts on those same findings.
    return u"spdexbild --reparieren "_s + ShellQuoted(folder);
}

CheckReport CheckCd(const QString &folder, const CheckOptions &options)
{
    CheckReport report;
    report.folder = folder;
    // Everything below uses paths relative to the folder; the previous directory returns when
    // CheckCd does.
    InFolder here(folder);
    std::vector<Finding> &findings = report.findings;
    Checker checker(findings);

    LoadedTable games, tips;
    // Each table that fails to load adds one finding, and the checks that need it are skipped.
    Load(games, kGameTableFile, findings);
    Load(tips, kTipsTableFile, findings);

    // The PNG files under DATA/, named as the program would open them.
    QStringList onCd;
    // A missing DATA folder yields no files. Paths come back as DATA/..., cleaned so they compare
    // with ScreenshotPath's.
    for (QDirIterator it(u"DATA"_s, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(u".png"_s, Qt::CaseInsensitive))
            onCd << QDir::cleanPath(path);
    }
    // Counts every PNG under DATA, named by a game or not.
    report.screenshots = int(onCd.size());

    // named holds the exact paths the games name; PNG files not in it are reported as unused at
    // the end.
    QSet<QString> named;
    QStringList toDecode;
    std::vector<Shot> shots;
    std::vector<FieldValue> titles, issues; // in stored order, for the web archive's page names
    const TClientDataSet &g = games.data;
    if (games.loaded) {
        report.games = g.RecordCount();
        const int titel = FieldOrMinus(g, kTitel), ausgabe = FieldOrMinus(g, kAusgabe),
                  bildname = FieldOrMinus(g, kBildname);
        // A missing column reads as Null, so each check below still runs on a table that lacks a
        // field.
        const auto value = [&g](int row, int field) { return field < 0 ? FieldValue::null() : g.ValueAtRow(row, field); };
        std::array<int, std::size(kRatingFields)> ratingColumns;
        for (size_t r = 0; r < ratingColumns.size(); ++r)
            ratingColumns[r] = FieldOrMinus(g, kRatingFields[r]);
        QHash<QString, QList<int>> rowsByTitle;
        for (int row = 0; row < g.RecordCount(); ++row) {
            // A Null or empty title is an error; other titles are grouped by exact text for the
            // duplicate check.
            const std::optional<QString> title = TextOf(value(row, titel));
            if (!title || title->isEmpty())
                checker.Add(Severity::Error, u"title-empty"_s, kGameTableFile, row, GameFieldName(kTitel),
                            std::nullopt, u"Das Spiel hat keinen Titel."_s);
            else
                rowsByTitle[*title].append(row);

            const FieldValue issue = value(row, ausgabe);
            titles.push_back(value(row, titel));
            issues.push_back(issue);
            // The help's Ausgabe "Nr. 1998-12" gives 199812, which is six digits; a key of any
            // other shape gets a warning.
            const QString key = PictureKey(issue);
            const bool digits = key.size() == 6 && std::all_of(key.begin(), key.end(), [](QChar c) {
                                    return c >= u'0' && c <= u'9';
                                });
            if (issue.isNull() || !digits)
                checker.Add(Severity::Warning, u"key-not-digits"_s, kGameTableFile, row, GameFieldName(kAusgabe),
                            std::nullopt,
                            issue.isNull() ? u"Das Spiel hat keine Ausgabe; sein Bild wird in DATA/000000 gesucht."_s
                                           : u"Der Bildordner %1 aus der Ausgabe %2 besteht nicht aus sechs Ziffern."_s
                                                 .arg(Quoted(key), Quoted(issue.toText())));

            const std::optional<QString> name = TextOf(value(row, bildname));
            // A missing BILDNAME is only a warning: the page shows the fallback picture, and
            // nothing is decoded.
            if (!name || name->isEmpty()) {
                checker.Add(Severity::Warning, u"no-screenshot"_s, kGameTableFile, row, GameFieldName(kBildname),
                            std::nullopt, u"Das Spiel hat kein Bild; die Seite zeigt das Ersatzbild."_s);
            } else {
                // The path is recorded three times: for the unused files, for shared pictures and
                // for decoding, where repeats are removed later.
                const QString path = ScreenshotPath(issue, *name);
                named.insert(path);
                shots.push_back({row, path});
                toDecode << path;
            }

            for (size_t r = 0; r < ratingColumns.size(); ++r) {
                const GameField field = kRatingFields[r];
                const FieldValue rating = value(row, ratingColumns[r]);
                // A Null rating is allowed for every column except the overall one.
                if (rating.isNull()) {
                    if (field == kWertung)
                        checker.Add(Severity::Warning, u"rating-missing"_s, kGameTableFile, row, GameFieldName(field),
                                    std::nullopt, u"Das Spiel hat keine Wertung; die Seite zeigt ein leeres rotes Feld."_s);
                    continue;
                }
                bool ok = false;
                // Parsed as a whole integer: "85" passes, while "85.5", "-3" and "101" get
                // warnings.
                const qint64 number = rating.toText().toLongLong(&ok);
                if (!ok || number < 0 || number > 100)
                    checker.Add(Severity::Warning, u"rating-out-of-range"_s, kGameTableFile, row, GameFieldName(field),
                                std::nullopt,
                                u"Die Wertung %1 in %2 liegt nicht zwischen 0 und 100; die Seite zeigt \"--\"."_s.arg(
                                    rating.toText(), GameFieldName(field)));
            }
        }
        // Each game with a repeated title gets its own warning naming every row that carries the
        // title.
        for (auto it = rowsByTitle.cbegin(); it != rowsByTitle.cend(); ++it) {
            if (it.value().size() < 2)
                continue;
            QStringList rows;
            for (int row : it.value())
                rows << QString::number(row + 1);
            // Rows 3, 7 and 9 read "3, 7 und 9"; there are always at least two rows here.
            const QString listed = rows.mid(0, rows.size() - 1).join(u", "_s) + u" und "_s + rows.constLast();
            for (int row : it.value())
                checker.Add(Severity::Warning, u"title-duplicate"_s, kGameTableFile, row, GameFieldName(kTitel),
                            std::nullopt,
                            u"Den Titel %1 tragen die Spiele in den Zeilen %2 der gespeicherten Reihenfolge; die "
                            u"Tipps erscheinen bei allen."_s.arg(Quoted(it.key()), listed));
        }
        // Names each other game by title, Ausgabe and 1-based row, for the shared-picture
        // warnings.
        SharedScreenshots(checker, shots, [&](int row) {
            const std::optional<QString> title = TextOf(value(row, titel)), edition = TextOf(value(row, ausgabe));
            return u"%1 (%2) in Zeile %3"_s.arg(title ? Quoted(*title) : u"ohne Titel"_s,
                                                edition ? u"Ausgabe "_s + Quoted(*edition) : u"ohne Ausgabe"_s)
                .arg(row + 1);
        });
        checker.TextLengths(g, kGameTableFile);
    }

    // A file named by several games is decoded once; screenshotsNamed counts the distinct paths.
    toDecode.removeDuplicates();
    report.screenshotsNamed = int(toDecode.size());
    const QHash<QString, Decoded> decoded = DecodeAll(toDecode, options);
    // Every shot has an entry in decoded, so each game naming a broken file gets its own error.
    for (const Shot &shot : shots) {
        const auto error = [&](const QString &kind, const QString &message) {
            checker.Add(Severity::Error, kind, kGameTableFile, shot.row, GameFieldName(kBildname), shot.path, message);
        };
        const Decoded result = decoded.value(shot.path);
        switch (result.code) {
        case ssShown:
            break;
        case ssNoFile:
            // The reader sees a missing picture either way; the editor learns why it cannot be opened.
            if (result.openError && result.openError != ENOENT)
                error(u"screenshot-missing"_s, u"Das Bild %1 kann nicht geöffnet werden: %2; das Programm zeigt das "
                                               u"Ersatzbild."_s.arg(shot.path, SystemErrorText(result.openError)));
            else
                error(u"screenshot-missing"_s, u"Das Bild %1 fehlt auf der CD."_s.arg(shot.path));
            break;
        case ssNotPng:
            error(u"screenshot-not-png"_s, u"Das Bild %1 ist keine PNG-Datei."_s.arg(shot.path));
            break;
        // Only this kind can be rewritten by spdexbild; the command goes into the message and into
        // a field of its own.
        case ssWrongKind:
            error(u"screenshot-wrong-kind"_s,
                  u"Das Bild %1 ist kein PNG von 320 × 240 Punkten mit 8-Bit-Palette ohne Zeilensprung. Abhilfe: %2"_s
                      .arg(shot.path, RepairCommand(folder)));
            // findings.back() is the finding that error has just added.
            findings.back().command = RepairCommand(folder);
            break;
        // Every other code means a damaged file, explained from libpng's words.
        default:
            error(u"screenshot-damaged"_s, DamageMessage(shot.path, result.damage));
            break;
        }
    }

    if (tips.loaded) {
        const TClientDataSet &t = tips.data;
        report.tips = t.RecordCount();
        const int tipTitle = t.FieldIndex(TipFieldName(kTipTitel));
        // Set to -1 when the game table is not loaded; the game loop below is then not reached.
        const int titel = games.loaded ? FieldOrMinus(g, kTitel) : -1;
        if (games.loaded) {
            // The games' titles looked up once, not once per tip: exactly, as the program
            // finds a game's tips, and without case and surrounding blanks, for a suggestion.
            QSet<QString> exact;
            QHash<QString, QString> loose; // the first game of each loose title
            for (int game = 0; game < g.RecordCount(); ++game) {
                // Without a title column every game has the key N, so only tips with a Null title
                // find a game.
                const FieldValue gameTitle = titel < 0 ? FieldValue::null() : g.ValueAtRow(game, titel);
                exact.insert(ExactKey(gameTitle));
                // For each loose title, the first game in stored order is kept.
                if (!gameTitle.isNull() && !loose.contains(LooseKey(gameTitle)))
                    loose.insert(LooseKey(gameTitle), gameTitle.toText());
            }
            for (int row = 0; row < t.RecordCount(); ++row) {
                const FieldValue title = tipTitle < 0 ? FieldValue::null() : t.ValueAtRow(row, tipTitle);
                // Example: the tip "Die Insel " does not exactly match the game "Die Insel", but
                // its loose key matches, so "Die Insel" is suggested.
                if (exact.contains(ExactKey(title)))
                    continue;
                std::optional<QString> suggestion;
                if (!title.isNull())
                    if (const auto it = loose.constFind(LooseKey(title)); it != loose.cend())
                        suggestion = it.value();
                QString message = u"Der Tipp gehört zu keinem Spiel: kein Spiel heißt genau %1."_s.arg(
                    Quoted(title.isNull() ? QString() : title.toText()));
                if (suggestion)
                    message += u" Gemeint ist wohl %1."_s.arg(Quoted(*suggestion));
                checker.Add(Severity::Error, u"tip-without-game"_s, kTipsTableFile, row, TipFieldName(kTipTitel),
                            std::nullopt, message, suggestion);
            }
        }
        // Text lengths in the tips are checked even when the game table failed to load.
        checker.TextLengths(t, kTipsTableFile);
    }
    // The web archive's findings are added before NameRecords, so their records get names too.
    for (Finding &f : CheckWebArchive(folder, games.loaded, titles, issues, options))
        findings.push_back(std::move(f));
    NameRecords(findings, games, tips);

    // Exact strings are compared: a file counts as used only when a game names it with the same
    // spelling.
    for (const QString &path : onCd) {
        if (named.contains(path))
            continue;
        Finding &f = findings.emplace_back();
        f.severity = Severity::Warning;
        f.kind = u"screenshot-unused"_s;
        f.path = path;
        f.message = u"Das Bild %1 gehört zu keinem Spiel."_s.arg(path);
    }

    // A CD carries the program for either system; a folder with neither is an editor's
    // folder of tables, not a CD.
    const bool forLinux = QFileInfo(u"spieldex"_s).isFile(), forWindows = QFileInfo(u"spieldex.exe"_s).isFile();
    // Both programs present means a full CD, and neither means a tables folder; only a single
    // program present gets a warning.
    if (forLinux != forWindows) {
        Finding &f = findings.emplace_back();
        f.severity = Severity::Warning;
        f.kind = u"program-missing"_s;
        f.path = forLinux ? u"spieldex.exe"_s : u"spieldex"_s;
        f.message = forLinux ? u"Das Windows-Programm spieldex.exe fehlt: Leser unter Windows können die CD nicht "
                               u"öffnen (make windows legt es in den CD-Ordner)."_s
                             : u"Das Linux-Programm spieldex fehlt: Leser unter Linux können die CD nicht öffnen "
                               u"(make legt es in den CD-Ordner)."_s;
    }

    // Game table findings come first, then the other tables, then findings without a table; within
    // each group they are ordered by record (0 for none), field and path.
    const auto order = [](const Finding &f) {
        const int table = !f.table ? 2 : *f.table == kGameTableFile ? 0 : 1;
        return std::make_tuple(table, f.record.value_or(0), f.field.value_or(QString()), f.path.value_or(QString()));
    };
    // stable_sort keeps the order of findings that compare equal, such as several warnings for one
    // field.
    std::stable_sort(findings.begin(), findings.end(),
                     [&order](const Finding &a, const Finding &b) { return order(a) < order(b); });
    return report;
}

// Empty for findings without a table and record; otherwise the record is named from the fields
// NameRecords filled in, followed by its 1-based row.
QString RecordName(const Finding &f)
{
    if (!f.table || !f.record)
        return {};
    const auto quotedOr = [](const std::optional<QString> &text, const QString &without) {
        return text ? Quoted(*text) : without;
    };
    QString name;
    if (*f.table == kGameTableFile) {
        name = u"Spiel %1 (%2)"_s.arg(quotedOr(f.title, u"ohne Titel"_s),
                                      f.issue ? u"Ausgabe "_s + Quoted(*f.issue) : u"ohne Ausgabe"_s);
    } else {
        // The page is shown unquoted, and missing tip parts read "keine".
        name = u"Tipp zu %1 (Art %2, Seite %3)"_s.arg(quotedOr(f.title, u"ohne Titel"_s),
                                                      quotedOr(f.tipType, u"keine"_s), f.page.value_or(u"keine"_s));
    }
    return name + u", Zeile %1 der gespeicherten Reihenfolge"_s.arg(*f.record);
}

QString SummaryLine(const CheckReport &report)
{
    // Pairs a count with the singular word only for exactly one; "Fehler" is the same in both
    // forms.
    const auto counted = [](int count, const QString &one, const QString &many) {
        return QString::number(count) + u' ' + (count == 1 ? one : many);
    };
    return u"Geprüft: %1, %2, %3 (%4 unter DATA) – %5, %6"_s
        .arg(counted(report.games, u"Spiel"_s, u"Spiele"_s), counted(report.tips, u"Tipp"_s, u"Tipps"_s),
             counted(report.screenshotsNamed, u"genanntes Bild"_s, u"genannte Bilder"_s),
             counted(report.screenshots, u"Datei"_s, u"Dateien"_s),
             counted(report.Count(Severity::Error), u"Fehler"_s, u"Fehler"_s),
             counted(report.Count(Severity::Warning), u"Warnung"_s, u"Warnungen"_s));
}

QString ReportText(const CheckReport &report)
{
    QString text;
    for (const Finding &f : report.findings) {
        // The place is the table, else the path, else nothing; the record's name follows when
        // there is one.
        QString where = f.table.value_or(f.path.value_or(QString()));
        if (const QString record = RecordName(f); !record.isEmpty())
            where += u", "_s + record;
        text += (f.severity == Severity::Error ? u"Fehler:   "_s : u"Warnung:  "_s) + where + u": "_s + f.message
            + u'\n';
    }
    return text + SummaryLine(report) + u'\n';
}

QJsonObject ReportJson(const CheckReport &report)
{
    // Absent values become JSON null, so every key is present in each finding.
    const auto orNull = [](const std::optional<QString> &text) { return text ? QJsonValue(*text) : QJsonValue(); };
    QJsonArray findings;
    for (const Finding &f : report.findings) {
        findings.append(QJsonObject{
            {u"severity"_s, f.severity == Severity::Error ? u"error"_s : u"warning"_s},
            {u"kind"_s, f.kind},
            {u"table"_s, orNull(f.table)},
            {u"record"_s, f.record ? QJsonValue(*f.record) : QJsonValue()},
            {u"field"_s, orNull(f.field)},
            {u"title"_s, orNull(f.title)},
            {u"path"_s, orNull(f.path)},
            {u"suggestion"_s, orNull(f.suggestion)},
            {u"command"_s, orNull(f.command)},
            {u"link"_s, orNull(f.link)},
            {u"issue"_s, orNull(f.issue)},
            {u"tipType"_s, orNull(f.tipType)},
            {u"page"_s, orNull(f.page)},
            {u"where"_s, orNull(f.record ? std::optional(RecordName(f)) : std::nullopt)},
            {u"message"_s, f.message},
        });
    }
    // The totals are counted from the findings themselves, so they agree with the list.
    return QJsonObject{
        {u"folder"_s, report.folder},
        {u"games"_s, report.games},
        {u"tips"_s, report.tips},
        {u"screenshots"_s, report.screenshots},
        {u"screenshotsNamed"_s, report.screenshotsNamed},
        {u"errors"_s, report.Count(Severity::Error)},
        {u"warnings"_s, report.Count(Severity::Warning)},
        {u"findings"_s, findings},
    };
}
