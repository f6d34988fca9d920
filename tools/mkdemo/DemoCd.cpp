/*
 * Writes the demo CD's two table files and draws a screenshot for each game into
 * DATA/<key>/<name>. Afterwards it deletes PNG files that earlier runs left under six-digit key
 * folders. WriteDemoCd generates the game records once and hands the same RecordStore to both the
 * table writer and the picture loop, so tables and pictures agree. The set of written paths must
 * be complete before RemoveStalePictures runs. Three planted titles are treated apart: one gets no
 * picture, one a half-size picture and one a truncated file. Every write failure becomes a
 * DemoCdError naming the path.
 */
#include "DemoCatalog.h"
#include "DemoData.h"
#include "PaletteFiles.h"
#include "Scenes.h"
#include "SplitMix.h"

#include "TableFile.h"
#include "TableSchemas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QString kPictureFolder = u"DATA"_s;

void MakeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw DemoCdError(u"cannot create folder %1"_s.arg(path));
}

void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    // An empty byte array means the encoder failed, so it is reported as an encoding error instead
    // of being written as an empty file.
    if (bytes.isEmpty())
        throw DemoCdError(u"cannot encode the picture %1"_s.arg(fileName));
    QFile file(fileName);
    // The written count and the flush are checked as well as the open, so a short write also
    // throws.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw DemoCdError(u"cannot write %1: %2"_s.arg(fileName, file.errorString()));
}

void WriteTables(const QString &folder, const RecordStore &games)
{
    MakeFolder(folder);
    WriteTableFile(folder + u'/' + kGameTableFile, GameTableFields(), games);
    WriteTableFile(folder + u'/' + kTipsTableFile, TipsTableFields(), GenerateTipRecords(games));
}

// Pictures of an earlier run with other games would otherwise linger, and could even
// supply the file that one game is meant to lack.
void RemoveStalePictures(const QString &pictures, const QSet<QString> &written)
{
    // Only folders named by exactly six digits count as picture keys; other folders under DATA are
    // left alone.
    static const QRegularExpression keyFolder(u"^\\d{6}$"_s);
    const QDir root(pictures);
    for (const QString &key : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!keyFolder.match(key).hasMatch())
            continue;
        const QDir folder(root.filePath(key));
        // Only PNG files are considered; any of them whose path is not in written is deleted.
        for (const QString &name : folder.entryList({u"*.png"_s}, QDir::Files))
            if (!written.contains(folder.filePath(name)))
                QFile::remove(folder.filePath(name));
    }
}

} // namespace

void WriteDemoTables(const QString &folder, int gameCount)
{
    WriteTables(folder, GenerateGameRecords(gameCount));
}

void WriteDemoCd(const QString &folder, int gameCount)
{
    // Checked before anything is written, so the wrong kind of application leaves the folder
    // untouched.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw DemoCdError(u"drawing the pictures needs a QGuiApplication"_s);
    const RecordStore games = GenerateGameRecords(gameCount);
    WriteTables(folder, games);

    const QString pictures = folder + u'/' + kPictureFolder;
    QSet<QString> written;
    for (int g = 0; g < games.size(); ++g) {
        const QString name = games.textForm(g, kBildname);
        const QString title = games.textForm(g, kTitel);
        // A game without a picture name, or the title planted to lack its screenshot, gets no
        // file; RemoveStalePictures then deletes any copy of it left from before.
        if (name.isEmpty() || title == kTitleWithMissingScreenshot)
            continue;
        const QString key = PictureKey(games.value(g, kAusgabe));
        MakeFolder(pictures + u'/' + key);
        const QString fileName = pictures + u'/' + key + u'/' + name;
        // The seed hashes the title together with the key, so the same game draws the same picture
        // on every run.
        const QImage shot = DrawScreenshot(title, games.textForm(g, kGenre), StableHash(title + key));
        if (title == kTitleWithWrongKindScreenshot) // a PNG, but half the size
            WriteBytes(fileName, EncodePng(ReduceToPalette(shot.scaled(shot.size() / 2))));
        else if (title == kTitleWithDamagedScreenshot) // cut off in its pixel data
            WriteBytes(fileName, EncodePng(ReduceToPalette(shot)).chopped(2000));
        else
            WriteBytes(fileName, EncodePng(ReduceToPalette(shot)));
        written.insert(fileName);
    }
    RemoveStalePictures(pictures, written);
}

void WriteScenes(const QString &folder, int count)
{
    MakeFolder(folder);
    for (int i = 1; i <= count; ++i) {
        // Numbers are zero-padded to four digits: i = 7 gives scene-0007.png.
        const QString name = u"scene-%1.png"_s.arg(i, 4, 10, QChar(u'0'));
        // The empty genre matches no scene, so the seed picks the scene; scale 2 draws at twice
        // the CD's size.
        const QImage scene = DrawScreenshot(u"Szene %1"_s.arg(i), QString(), StableHash(name), 2);
        if (!scene.save(folder + u'/' + name, "PNG", 90)) // quick to write, as a camera or capture tool would
            throw DemoCdError(u"cannot write "_s + folder + u'/' + name);
    }
}
