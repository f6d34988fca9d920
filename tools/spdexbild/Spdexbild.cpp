/*
 * Turns command-line arguments into CD screenshot files, and with --titel also into a new BILDNAME
 * for one game. Parse yields Options, a Refusal (exit status 2) or true for the help. RunSpdexbild
 * checks the folder, then takes one of two paths: Repair rewrites in place each picture that
 * CheckCd reports as screenshot-wrong-kind, or one Job is built per picture once every check that
 * may refuse the call has passed. RunJobs writes the jobs on all cores through WriteScreenshot,
 * each job keeping its own error, and Report prints them and picks status 0 or 1. With --titel the
 * table is read and saved under the edit lock, which a HeldLock holds until RunSpdexbild returns.
 */
#include "Spdexbild.h"

#include "CdCheck.h"
#include "EditLock.h"
#include "FileErrors.h"
#include "ParallelWork.h"
#include "ScreenPicture.h"
#include "TClientDataSet.h"
#include "TableSchemas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// The two forms of the call; printed alone after a refusal, together with a pointer to --help, and
// as the head of the help text.
const QString kUsage = u"Aufruf: spdexbild [--titel TITEL] [--ausgabe AUSGABE] [--name NAME] [--einpassen] BILD... [ORDNER]\n"
                       u"       spdexbild --reparieren [--original] [--einpassen] [ORDNER]"_s;

// The full help, which RunSpdexbild prints to the standard output when Parse meets --help or -h;
// it starts with kUsage.
QString Help()
{
    return kUsage + u"\n\n"
                    u"Macht aus Bildern die Bilder der Spieldex-CD: 320 × 240 Punkte, höchstens 256 Farben,\n"
                    u"PNG mit 8-Bit-Palette ohne Zeilensprung, so wie das Programm sie zeigt. Jedes Bild kommt\n"
                    u"nach ORDNER/DATA/<Bildordner>/; der Bildordner wird aus der Ausgabe geschnitten wie im\n"
                    u"Programm (\"Nr. 1998-12\" ergibt 199812). Ein Bild gleichen Namens dort wird ersetzt;\n"
                    u"mit --titel nur, wenn es dem Spiel selbst oder keinem Spiel gehört.\n\n"
                    u"  BILD          ein Bild in einem Format, das Qt lesen kann (PNG, JPEG, BMP, GIF, ...)\n"
                    u"  ORDNER        der CD-Ordner mit spdex_d.cds (ohne Angabe der aktuelle Ordner, wenn er\n"
                    u"                einer ist); mit --titel oder --name ist ein zweiter Name immer der Ordner\n"
                    u"  --titel TITEL das Bild gehört dem Spiel mit genau diesem Titel: es kommt in den\n"
                    u"                Bildordner aus dessen Ausgabe, und sein BILDNAME wird der Name des\n"
                    u"                Bildes; die Tabelle wird gespeichert wie im Edit-Modus (nur ein BILD)\n"
                    u"  --ausgabe AUSGABE\n"
                    u"                die Ausgabe, aus der der Bildordner geschnitten wird (ohne --titel nötig)\n"
                    u"  --name NAME   der Dateiname des Bildes auf der CD (nur ein BILD); ohne Angabe der\n"
                    u"                Name des BILDes mit der Endung .png\n"
                    u"  --einpassen   das ganze Bild mit schwarzen Rändern, statt die Fläche zu füllen und\n"
                    u"                die Mitte auszuschneiden\n"
                    u"  --reparieren  statt neuer Bilder: jedes Bild der Spiele, das spdexcheck als\n"
                    u"                screenshot-wrong-kind meldet, an seinem Platz neu schreiben\n"
                    u"  --original    mit --reparieren: das alte Bild bleibt daneben als NAME.orig\n"
                    u"                (eine schon vorhandene NAME.orig bleibt, wie sie ist)\n"
                    u"  --help        diese Hilfe\n\n"
                    u"Mehrere Bilder werden auf allen Prozessorkernen zugleich umgewandelt.\n"
                    u"Rückgabewert: 0 wenn alle Bilder geschrieben sind, 1 wenn eines nicht umgewandelt werden\n"
                    u"konnte, 2 wenn nichts getan werden konnte (falscher Aufruf, kein CD-Ordner, der Ordner im\n"
                    u"Edit-Modus, ein unbekannter oder mehrdeutiger Titel, ein Name, der schon das Bild eines\n"
                    u"anderen Spiels ist).\n"_s;
}

// Wraps a text in German low and high quotation marks for the messages; the text itself is left as
// it is.
QString Quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

// What Parse gathered from the arguments; only a value that Parse returns as Options has passed
// its checks.
struct Options {
    // Each is set only when its flag was given. The value is the next argument taken as it stands,
    // even one starting with a dash, and a repeated flag keeps its last value.
    std::optional<QString> titel, ausgabe, name;
    // fit selects Framing::Fit in RunJobs; keepOriginal is accepted only together with repair.
    bool fit = false, repair = false, keepOriginal = false;
    QStringList pictures;
    // Read only when folderGiven is set: without it, RunSpdexbild takes QDir::currentPath().
    QString folder = u"."_s;
    bool folderGiven = false;
};

// What went wrong before any picture was touched: exit status 2.
struct Refusal {
    QString message;
};

// Walks the arguments once, left to right, and stops at the first one that decides the outcome.
// --help returns true at once, so `--help --foo` prints the help while `--foo --help` is refused.
// Names not starting with a dash, and everything after --, are collected as positional and split
// into pictures and folder afterwards.
std::variant<Options, Refusal, bool> Parse(const QStringList &arguments)
{
    Options options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Takes the next argument as the flag's value by advancing i, so the loop does not see it
        // again. Gives nullopt when the flag is the last argument, e.g. `spdexbild bild.png
        // --titel`.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        if (argument == u"--help"_s || argument == u"-h"_s)
            return true;
        // One branch serves all three flags that take a value, by pointing at the optional to
        // fill.
        std::optional<QString> *slot = argument == u"--titel"_s     ? &options.titel
                                       : argument == u"--ausgabe"_s ? &options.ausgabe
                                       : argument == u"--name"_s    ? &options.name
                                                                    : nullptr;
        if (slot) {
            *slot = value();
            if (!*slot)
                return Refusal{u"Nach %1 fehlt der Wert."_s.arg(argument)};
        } else if (argument == u"--einpassen"_s) {
            options.fit = true;
        } else if (argument == u"--reparieren"_s) {
            options.repair = true;
        } else if (argument == u"--original"_s) {
            options.keepOriginal = true;
        } else if (argument == u"--"_s) {
            positional += arguments.mid(i + 1);
            break;
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            return Refusal{u"Die Angabe %1 gibt es nicht."_s.arg(argument)};
        } else {
            positional << argument;
        }
    }
    // A repair takes at most one positional name, the folder, and needs no picture, so it returns
    // before the picture checks below.
    if (options.repair) {
        if (options.titel || options.ausgabe || options.name || positional.size() > 1)
            return Refusal{u"--reparieren nimmt nur den CD-Ordner (und --original, --einpassen)."_s};
        if (!positional.isEmpty()) {
            options.folder = positional.front();
            options.folderGiven = true;
        }
        return options;
    }
    if (options.keepOriginal)
        return Refusal{u"--original gilt nur mit --reparieren."_s};
    // The last name is the CD folder when it is a folder: a picture never is one. Where one
    // picture only is allowed, a second name can be nothing but the folder.
    const bool onePicture = options.titel || options.name;
    // Example: with --ausgabe, `a.png b.png` gives two pictures unless b.png is a directory. With
    // --titel or --name, `a.png cd` makes cd the folder even if it does not exist yet, and
    // CdFolderProblem then reports it. A single positional name is always a picture.
    if (positional.size() >= 2 && (onePicture || QFileInfo(positional.constLast()).isDir())) {
        options.folder = positional.takeLast();
        options.folderGiven = true;
    }
    options.pictures = positional;
    if (options.pictures.isEmpty())
        return Refusal{u"Es ist kein Bild angegeben."_s};
    // Checked after the folder is split off, so `--name x.png a.png cd` is one picture and a
    // folder.
    if ((options.titel || options.name) && options.pictures.size() > 1)
        return Refusal{u"Mit %1 ist nur ein Bild erlaubt, angegeben sind %2."_s.arg(
            options.titel ? u"--titel"_s : u"--name"_s).arg(options.pictures.size())};
    // The picture folder under DATA comes from one of them; with --titel, the game's own Ausgabe
    // decides it later.
    if (!options.titel && !options.ausgabe)
        return Refusal{u"Es fehlt --titel oder --ausgabe: sie bestimmen den Bildordner unter DATA."_s};
    return options;
}

// The name a picture gets on the CD: a plain file name that fits BILDNAME, ending in .png.
std::variant<QString, Refusal> CdName(const Options &options, const QString &picture)
{
    // completeBaseName drops only the last extension: shot.v2.jpg becomes shot.v2, then
    // shot.v2.png. A given --name of Bild.PNG is kept as it is, since the test ignores case.
    QString name = options.name ? *options.name : QFileInfo(picture).completeBaseName();
    if (!name.endsWith(u".png"_s, Qt::CaseInsensitive))
        name += u".png"_s;
    // The limit is BILDNAME's field size from the game table's schema. It is compared with the
    // name's length in UTF-16 code units, .png included.
    const int limit = GameTable()[kBildname].def.size;
    // Slashes, backslashes, colons and control characters are refused, and so is a leading dot, so
    // the name stays a plain file name inside the picture folder.
    const bool plain = std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20;
    });
    if (!plain || name.startsWith(u'.'))
        return Refusal{u"Der Name %1 taugt nicht als Dateiname auf der CD (kein /, \\, : und kein Punkt am "
                       u"Anfang)."_s.arg(Quoted(name))};
    if (name.size() > limit)
        return Refusal{u"Der Name %1 ist länger als die %2 Zeichen, die BILDNAME fasst."_s.arg(Quoted(name)).arg(limit)};
    return name;
}

// One picture to convert; RunJobs fills in error from a worker thread.
struct Job {
    QString source;  // as the editor named it, or relative to the CD folder when it is mended in place
    QString target;  // relative to the CD folder: DATA/<key>/<name>
    // Set for repair jobs: the source is then joined with the CD folder like the target, and
    // Report says the file was rewritten instead of naming a source.
    bool inPlace = false;
    QString error;   // German; empty when the picture was written
};

// Why the folder cannot be made, in German; empty when it is there.
QString MakeFolder(const QString &path)
{
    // create_directories also succeeds when the folder is already there, so only a real failure
    // falls through.
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error)
        return {};
    // Walks up from the path towards the root, where QFileInfo::path returns the path itself,
    // looking for a component that is a regular file; that gives a clearer reason than the
    // system's error text.
    for (QString at = path; !at.isEmpty() && at != QFileInfo(at).path(); at = QFileInfo(at).path())
        if (QFileInfo(at).isFile())
            return u"%1 ist eine Datei, kein Ordner"_s.arg(at);
    return SystemErrorText(error.value());
}

// A new file, written whole and synced, then renamed over the old one; why not, in German.
QString WriteWhole(const QString &path, const QByteArray &bytes)
{
    // A directory at the path gets its own message before QSaveFile tries to replace it.
    if (QFileInfo(path).isDir())
        return u"an seiner Stelle liegt ein Ordner"_s;
    // QSaveFile writes to a temporary file and renames it over the target only on commit. Without
    // a commit, as after a short write, the temporary file is discarded and the old file stays
    // whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return FileErrorText(file);
    return {};
}

// Reads, converts, creates the folder, keeps the original and writes, in this order. Each failure
// returns a German reason, and every failure before the last write leaves the target as it was.
QString WriteScreenshot(const QString &source, const QString &target, Framing framing, bool keepOriginal)
{
    const PictureRead read = ReadPicture(source);
    if (read.image.isNull())
        return read.error;
    const QByteArray png = MakeScreenshot(read.image, framing);
    // MakeScreenshot gives no bytes when it cannot produce the palette picture.
    if (png.isEmpty())
        return u"Das Bild kann nicht auf 256 Farben gebracht werden."_s;
    const QFileInfo at(target);
    if (const QString why = MakeFolder(at.absolutePath()); !why.isEmpty())
        return u"Der Bildordner %1 kann nicht angelegt werden: %2."_s.arg(at.absolutePath(), why);
    const QString original = target + u".orig"_s;
    // An existing NAME.orig is never overwritten, so a later run with --original keeps the first
    // original. If the target cannot be read or copied, the job stops and the target is left
    // unchanged.
    if (keepOriginal && !QFileInfo::exists(original)) {
        QFile old(target);
        QByteArray bytes;
        QString why;
        // readAll alone cannot tell an empty file from a failed read, so the device's error is
        // checked right after it.
        if (!old.open(QIODevice::ReadOnly) || (bytes = old.readAll(), old.error() != QFileDevice::NoError))
            why = FileErrorText(old);
        else
            why = WriteWhole(original, bytes);
        if (!why.isEmpty())
            return u"Das Original kann nicht als %1 aufbewahrt werden: %2; das Bild bleibt, wie es war."_s.arg(original,
                                                                                                             why);
    }
    if (const QString why = WriteWhole(target, png); !why.isEmpty())
        return u"Die Datei %1 kann nicht geschrieben werden: %2."_s.arg(target, why);
    return {};
}

// The jobs on all cores; the calling thread reports progress.
void RunJobs(std::vector<Job> &jobs, const QString &folder, const Options &options, const BildRun &run)
{
    // All jobs share one framing, chosen by --einpassen.
    const Framing framing = options.fit ? Framing::Fit : Framing::Fill;
    // The per-thread state is std::monostate because a job needs none. Each worker writes only
    // jobs[i].error, and the vector is not resized during the run.
    RunOnAllCores<std::monostate>(
        int(jobs.size()), run.threads,
        [&](int i, std::monostate &) {
            Job &job = jobs[size_t(i)];
            // A new picture's source is taken as the user named it, relative to the current
            // directory; a repair source is relative to the CD folder. The target is always under
            // the folder.
            job.error = WriteScreenshot(job.inPlace ? folder + u'/' + job.source : job.source,
                                        folder + u'/' + job.target, framing, options.keepOriginal);
        },
        run.progress);
}

// The row of the game with exactly this title, or why there is none to take.
std::variant<int, Refusal> FindGame(const TClientDataSet &games, const QString &title)
{
    // Both columns are looked up by name: the title column decides the match, and the Ausgabe
    // column only names rows in the message about several matches.
    const int titel = games.FieldIndex(GameFieldName(kTitel)), ausgabe = games.FieldIndex(GameFieldName(kAusgabe));
    QList<int> rows;
    QStringList similar;
    // The loose form, trimmed and case-folded, only gathers suggestions; a match must equal the
    // title exactly, case and blanks included.
    const QString loose = title.trimmed().toCaseFolded();
    for (int row = 0; row < games.RecordCount(); ++row) {
        const FieldValue value = games.ValueAtRow(row, titel);
        // Games without a title can never match.
        if (value.isNull())
            continue;
        const QString text = value.toText();
        if (text == title)
            rows << row;
        else if (!loose.isEmpty() && text.toCaseFolded().contains(loose))
            similar << text;
    }
    // Exactly one match: the game's 0-based row.
    if (rows.size() == 1)
        return rows.front();
    // No exact match: the similar titles are deduplicated, sorted and offered, at most twelve of
    // them. With fifteen, twelve are listed and " und 3 weitere" follows.
    if (rows.isEmpty()) {
        similar.removeDuplicates();
        similar.sort(Qt::CaseInsensitive);
        for (QString &text : similar)
            text = Quoted(text);
        QString message = u"Kein Spiel trägt genau den Titel %1."_s.arg(Quoted(title));
        if (similar.isEmpty())
            message += u" Auch keiner der Titel enthält ihn."_s;
        else
            message += u" In Frage kommen: %1%2."_s.arg(similar.mid(0, 12).join(u", "_s),
                                                       similar.size() > 12 ? u" und %1 weitere"_s.arg(similar.size() - 12)
                                                                           : QString());
        return Refusal{message};
    }
    // Several exact matches: each is named by its 1-based row and its Ausgabe, so the editor can
    // tell them apart.
    QStringList named;
    for (int row : rows)
        named << u"Zeile %1 (Ausgabe %2)"_s.arg(row + 1).arg(Quoted(games.ValueAtRow(row, ausgabe).toText()));
    return Refusal{u"Den Titel %1 tragen %2 Spiele: %3 der gespeicherten Reihenfolge. Geben Sie ihnen im Edit-Modus "
                   u"verschiedene Titel."_s.arg(Quoted(title)).arg(rows.size()).arg(named.join(u", "_s))};
}

// The games other than `gameRow` whose screenshot is the file `path` (relative to the CD
// folder), as the screenshot loader finds it.
QList<int> GamesNaming(const TClientDataSet &games, const QString &folder, const QString &path, int gameRow = -1)
{
    // Without a BILDNAME column the loop below does not run and no game is found. A missing
    // Ausgabe column gives each game the key of a Null Ausgabe.
    const int ausgabe = games.FieldIndex(GameFieldName(kAusgabe)), bildname = games.FieldIndex(GameFieldName(kBildname));
    QList<int> rows;
    for (int row = 0; bildname >= 0 && row < games.RecordCount(); ++row) {
        const FieldValue name = games.ValueAtRow(row, bildname);
        // gameRow is skipped so that a game's own picture is not a clash; the default -1 skips
        // none.
        if (row == gameRow || name.isNull() || name.toText().isEmpty())
            continue;
        const QString theirs = ScreenshotPath(ausgabe < 0 ? FieldValue::null() : games.ValueAtRow(row, ausgabe),
                                              name.toText());
        // The paths are compared as the loader would find the file: equal strings, or names
        // differing only in case that the file system resolves to one file.
        if (SameScreenshotFile(folder + u'/' + theirs, folder + u'/' + QDir::cleanPath(path)))
            rows << row;
    }
    return rows;
}

// A name beside `taken` in the same picture folder that no game names and no file has.
QString FreeName(const TClientDataSet &games, const QString &folder, const QString &taken)
{
    // base is the taken name without its last extension; where is its picture folder with a
    // trailing slash.
    const QString base = QFileInfo(taken).completeBaseName(), where = QFileInfo(taken).path() + u'/';
    const int limit = GameTable()[kBildname].def.size;
    // Counts up from 2 until neither a file nor any game has the name; each try scans every game.
    for (int n = 2;; ++n) {
        const QString suffix = u"-%1.png"_s.arg(n);
        // The base is shortened so the whole name fits BILDNAME: a suffix of -2.png takes six
        // characters, which leaves the limit minus six for the base.
        const QString name = base.left(limit - suffix.size()) + suffix;
        if (!QFileInfo::exists(folder + u'/' + where + name) && GamesNaming(games, folder, where + name).isEmpty())
            return name;
    }
}

// Why the picture may not take the name `target`: it is another game's; empty when the file is
// the game's own or no game's.
QString AnotherGamesPicture(const TClientDataSet &games, const QString &folder, int gameRow, const QString &target)
{
    // Every game except the editor's own that names the target counts, so the message lists all of
    // them.
    const QList<int> others = GamesNaming(games, folder, target, gameRow);
    if (others.isEmpty())
        return {};
    const int titel = games.FieldIndex(GameFieldName(kTitel)), ausgabe = games.FieldIndex(GameFieldName(kAusgabe));
    QStringList named;
    for (int row : others) {
        const FieldValue title = games.ValueAtRow(row, titel), edition = games.ValueAtRow(row, ausgabe);
        named << u"%1 (%2)"_s.arg(title.isNull() ? u"ohne Titel"_s : Quoted(title.toText()),
                                  edition.isNull() ? u"ohne Ausgabe"_s : u"Ausgabe "_s + Quoted(edition.toText()));
    }
    // Lists the games as German prose: A; A und B; A, B und C.
    const QString listed = named.size() == 1 ? named.front()
                                             : named.mid(0, named.size() - 1).join(u", "_s) + u" und "_s + named.last();
    // The suggested name comes from FreeName, so it is free at the moment the message is built.
    return u"%1 ist schon das Bild %2 %3; es würde ersetzt. Wählen Sie mit --name einen anderen Namen, etwa "
           u"--name %4. Es wurde nichts geändert."_s.arg(target, others.size() == 1 ? u"des Spiels"_s : u"der Spiele"_s,
                                                         listed, FreeName(games, folder, target));
}

// Holds the folder's edit lock while it lives.
struct HeldLock {
    ~HeldLock() { ReleaseEditLock(); }
};

// Prints the message with the program's prefix to the error stream and returns the status, which
// is 2 unless another is given.
int Fail(const BildRun &run, const QString &message, int status = 2)
{
    *run.err << u"spdexbild: "_s << message << Qt::endl;
    return status;
}

// Prints one line per job, successes to out and failures to err, then the summary with tableNote
// appended. Returns 0 only when every job was written, else 1.
int Report(const BildRun &run, const QString &folder, const std::vector<Job> &jobs, const QString &tableNote)
{
    int written = 0;
    for (const Job &job : jobs) {
        if (job.error.isEmpty()) {
            ++written;
            *run.out << (job.inPlace ? job.target + u" neu geschrieben"_s : job.source + u" → "_s + job.target)
                     << u'\n';
        } else {
            *run.err << u"spdexbild: "_s << job.source << u": "_s << job.error << u'\n';
        }
    }
    *run.out << u"%1 von %2 Bildern geschrieben.%3"_s.arg(written).arg(jobs.size()).arg(tableNote) << Qt::endl;
    // The folder is shown absolute and cleaned, and only when something was written.
    if (written > 0)
        *run.out << u"CD-Ordner: %1"_s.arg(QDir::cleanPath(QDir(folder).absolutePath())) << Qt::endl;
    // The error lines end with a plain newline rather than Qt::endl, so the stream is flushed
    // here.
    run.err->flush();
    return written == int(jobs.size()) ? 0 : 1;
}

// Takes no edit lock and changes no table: only picture files are rewritten, under their own
// names.
int Repair(const BildRun &run, const QString &folder, const Options &options)
{
    CheckOptions check;
    check.threads = run.threads;
    // The whole check runs, with the same thread count, though only one kind of finding is used.
    const CheckReport report = CheckCd(folder, check);
    std::vector<Job> jobs;
    QSet<QString> seen;
    for (const Finding &finding : report.findings) {
        // Several games naming one file give one finding each; seen keeps a single job per path
        // string.
        if (finding.kind == u"screenshot-wrong-kind"_s && finding.path && !seen.contains(*finding.path)) {
            seen.insert(*finding.path);
            jobs.push_back({*finding.path, *finding.path, true, {}});
        }
    }
    // Nothing to repair counts as success, status 0, with no summary.
    if (jobs.empty()) {
        *run.out << u"Kein Bild muss neu geschrieben werden."_s << Qt::endl;
        return 0;
    }
    RunJobs(jobs, folder, options, run);
    return Report(run, folder, jobs, {});
}

} // namespace

// Refuses everything it can before any file is written: arguments, folder, lock, title, names and
// clashes. Only then are the jobs run, and the table is saved last.
int RunSpdexbild(const BildRun &run)
{
    const auto parsed = Parse(run.arguments);
    // The bool is only ever true, meaning the help was asked for.
    if (std::holds_alternative<bool>(parsed)) {
        *run.out << Help() << Qt::flush;
        return 0;
    }
    if (const auto *refusal = std::get_if<Refusal>(&parsed)) {
        *run.err << u"spdexbild: "_s << refusal->message << u'\n'
                 << kUsage << u"\n(spdexbild --help erklärt die Angaben.)"_s << Qt::endl;
        return 2;
    }
    const Options &options = std::get<Options>(parsed);
    // Without a folder the current one is written to, only when it is a CD folder.
    const QString folder = options.folderGiven ? options.folder : QDir::currentPath();
    // A folder the user gave is reported as it is; without one, the message also says how to name
    // the folder.
    if (const QString problem = CdFolderProblem(folder); !problem.isEmpty()) {
        if (options.folderGiven)
            return Fail(run, problem + u" Es wurde nichts geschrieben."_s);
        QString message = u"Es ist kein CD-Ordner angegeben; in den aktuellen Ordner schreibt spdexbild nur, wenn er "
                          u"einer ist. %1 Geben Sie den CD-Ordner als letztes Argument an. Es wurde nichts "
                          u"geschrieben."_s.arg(problem);
        // With several pictures and no folder, the last name may have been meant as a folder that
        // does not exist, so the hint says it was taken as a picture.
        if (options.pictures.size() >= 2 && !QFileInfo::exists(options.pictures.constLast()))
            message += u" (%1 ist kein vorhandener Ordner und wurde als Bild genommen.)"_s.arg(options.pictures.constLast());
        return Fail(run, message);
    }
    // A repair needs neither a title, a key nor the lock.
    if (options.repair)
        return Repair(run, folder, options);

    // With a title the table is read and saved under the edit lock, as an editor's run would.
    std::optional<HeldLock> held;
    TClientDataSet games;
    int gameRow = -1;
    // The picture folder key as the program derives it, e.g. 199812 from "Nr. 1998-12". It is
    // empty here when only --titel was given, and is then set from the game.
    QString key = options.ausgabe ? PictureKey(FieldValue(*options.ausgabe)) : QString();
    const QString tableFile = folder + u'/' + kGameTableFile;
    if (options.titel) {
        // errno is cleared so that a 0 after the call means the lock code met no system error,
        // which is then shown as an unknown reason.
        errno = 0;
        const EditLock lock = TakeEditLock(folder + u'/' + kEditLockFile);
        const int lockError = errno; // what the lock file's open or lock last met
        switch (lock) {
        case EditLock::Busy:
            return Fail(run, u"Im Ordner %1 läuft der Spieldex im Edit-Modus (spieldex /e). Beenden Sie ihn zuerst; "
                             u"es wurde nichts geändert."_s.arg(folder));
        case EditLock::Unavailable:
            return Fail(run, u"Im Ordner %1 kann die Sperre des Edit-Modus nicht angelegt werden: %2. Es wurde nichts "
                             u"geändert."_s.arg(folder, lockError ? SystemErrorText(lockError)
                                                                 : u"der Grund ist unbekannt"_s));
        case EditLock::Taken:
            // From here on, HeldLock releases the lock on any return.
            held.emplace();
            break;
        }
        // The table is read only after the lock is taken, and saved below while it is still held.
        try {
            games.LoadFromFile(tableFile);
        } catch (const std::exception &error) {
            // When the system refuses the file itself, its reason is shown; otherwise the table
            // reader's own message is.
            const int refused = OpenForReadingError(tableFile);
            return Fail(run, refused ? u"Die Spieletabelle %1 kann nicht gelesen werden: %2."_s.arg(tableFile,
                                                                                                  SystemErrorText(refused))
                                     : QString::fromUtf8(error.what()));
        }
        const auto found = FindGame(games, *options.titel);
        if (const auto *refusal = std::get_if<Refusal>(&found))
            return Fail(run, refusal->message);
        gameRow = std::get<int>(found);
        const QString own = PictureKey(games.ValueAtRow(gameRow, games.FieldIndex(GameFieldName(kAusgabe))));
        // A given --ausgabe must agree with the game's own key; otherwise the picture would land
        // in a folder other than the one the game's picture is taken from.
        if (options.ausgabe && own != key)
            return Fail(run, u"Das Spiel %1 hat den Bildordner %2 aus seiner Ausgabe, --ausgabe ergibt %3."_s.arg(
                                 Quoted(*options.titel), own, key));
        // From now on, key is the game's own, whether or not --ausgabe was given.
        key = own;
    }

    // Every target is built and checked before any job runs, so a refusal here leaves the CD
    // untouched.
    std::vector<Job> jobs;
    QHash<QString, QString> byTarget;
    for (const QString &picture : options.pictures) {
        const auto name = CdName(options, picture);
        if (const auto *refusal = std::get_if<Refusal>(&name))
            return Fail(run, refusal->message);
        const QString target = u"DATA/"_s + key + u'/' + std::get<QString>(name);
        // Two pictures may map to one target, e.g. a/shot.jpg and b/shot.png both to
        // DATA/<key>/shot.png; the exact strings are compared.
        if (byTarget.contains(target))
            return Fail(run, u"Die Bilder %1 und %2 ergäben beide %3."_s.arg(byTarget.value(target), picture, target));
        byTarget.insert(target, picture);
        // An editor's picture never takes the place of another game's.
        if (options.titel)
            if (const QString clash = AnotherGamesPicture(games, folder, gameRow, target); !clash.isEmpty())
                return Fail(run, clash);
        jobs.push_back({picture, target, false, {}});
    }
    // Jobs run even when some of them fail; each keeps its own error for Report.
    RunJobs(jobs, folder, options, run);

    QString tableNote;
    // With --titel there is exactly one job, and BILDNAME is changed only when its picture was
    // written.
    if (options.titel && jobs.front().error.isEmpty()) {
        const QString name = QFileInfo(jobs.front().target).fileName();
        const int bildname = games.FieldPosition(GameFieldName(kBildname));
        // An unchanged BILDNAME is not saved again, so the table file stays as it was.
        if (games.ValueAtRow(gameRow, bildname).toText() == name) {
            tableNote = u" BILDNAME von %1 war schon %2."_s.arg(Quoted(*options.titel), Quoted(name));
        } else {
            try {
                // Edit and SetFieldText act on the current record, so the cursor is moved from the
                // first record by gameRow before editing.
                games.First();
                games.MoveBy(gameRow);
                games.Edit();
                games.SetFieldText(bildname, name);
                games.SaveToFile(tableFile);
                tableNote = u" BILDNAME von %1 ist jetzt %2."_s.arg(Quoted(*options.titel), Quoted(name));
            } catch (const std::exception &error) {
                // The picture is already written at this point. The jobs are reported, with
                // Report's status dropped, and the call ends with status 1 and the reason the
                // table was not changed.
                Report(run, folder, jobs, {});
                return Fail(run, u"BILDNAME wurde nicht gesetzt: %1"_s.arg(QString::fromUtf8(error.what())), 1);
            }
        }
    }
    return Report(run, folder, jobs, tableNote);
}
