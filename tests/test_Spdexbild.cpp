/*
 * Tests the spdexbild tool through RunSpdexbild with its output captured. Pictures of many formats
 * are turned into screenshots in the CD folder's DATA folder for their issue; DecodeScreenshot
 * must show them and CheckCd must pass them. SpdexbildTest builds a temporary root with a cd
 * folder holding the game and tips tables and a bilder folder for the source pictures. Run hands
 * the tool its arguments and returns the exit status with the output and error text. Other tests
 * cover Fill and Fit framing, setting BILDNAME by title, refusing damaged files, repairing wrong
 * kinds, protecting other games' pictures, choosing the CD folder, and German system errors.
 */
#include "CdCheck.h"
#include "PaletteFiles.h"
#include "ScreenshotFile.h"
#include "PngBuilder.h"
#include "ScreenPicture.h"
#include "Spdexbild.h"
#include "TableFile.h"
#include "TableSchemas.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A scene of many colours: gradients, a disc and stripes, so a palette has to be chosen.
QImage Scene(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // Drawn in ARGB32 and converted only at the end, so callers can ask for grayscale, 16-bit or
    // other formats of the same scene.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / width, 255 * y / height, (x * y / 7) % 256));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 200, 30));
    // An antialiased disc at the centre, with radii a fifth of each side, adds edge colours that
    // the gradients lack.
    painter.drawEllipse(QPointF(width / 2.0, height / 2.0), width / 5.0, height / 5.0);
    painter.end();
    return image.convertToFormat(format);
}

// What the screenshot loader makes of a file: its code, and the picture when shown.
std::pair<int, QImage> Load(const QString &path)
{
    QImage bitmap;
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    // A path that cannot be opened is reported as ssNoFile with an empty picture.
    if (!file)
        return {ssNoFile, {}};
    const int code = DecodeScreenshot(file, bitmap);
    std::fclose(file);
    return {code, bitmap};
}

// Encodes in memory with a Qt format name; a failed save fails the current test but still returns
// whatever bytes were written.
QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// A CD folder with a few games, a folder for the editor's pictures beside it.
class SpdexbildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath(u"cd"_s));
        ASSERT_TRUE(QDir(root.path()).mkpath(u"bilder"_s));
        // Two games share the title Doppelt, so a title lookup can be ambiguous, and Gutes Spiel
        // II begins with Gutes Spiel.
        WriteTitles({{u"Gutes Spiel"_s, u"Nr. 1998-12"_s}, {u"Doppelt"_s, u"Nr. 1999-01"_s},
                    {u"Doppelt"_s, u"Nr. 1999-02"_s}, {u"Gutes Spiel II"_s, u"Nr. 1999-03"_s}});
    }

    QString Cd() const { return root.path() + u"/cd"_s; }
    QString Picture(const QString &name) const { return root.path() + u"/bilder/"_s + name; }

    // Games by title and issue, each naming the picture given third (if any).
    void WriteGames(const std::vector<std::array<QString, 3>> &games)
    {
        std::vector<std::vector<FieldValue>> rows;
        for (const auto &[title, issue, picture] : games) {
            // Fields left unset stay null; only the title, the issue and a rating of 80 are filled
            // in.
            std::vector<FieldValue> row(kGameFieldCount, FieldValue::null());
            row[kTitel] = FieldValue(title);
            row[kAusgabe] = FieldValue(issue);
            row[kWertung] = FieldValue(qint64(80));
            // An empty picture name leaves BILDNAME null rather than an empty string.
            if (!picture.isEmpty())
                row[kBildname] = FieldValue(picture);
            rows.push_back(row);
        }
        // Both tables are written each time, the tips table empty.
        WriteTable(Cd() + u'/' + kGameTableFile, GameTableFields(), rows);
        WriteTable(Cd() + u'/' + kTipsTableFile, TipsTableFields(), {});
    }
    // Games without a picture name.
    void WriteTitles(const std::vector<std::pair<QString, QString>> &games)
    {
        std::vector<std::array<QString, 3>> named;
        for (const auto &[title, issue] : games)
            named.push_back({title, issue, QString()});
        WriteGames(named);
    }

    struct Result {
        int status;
        QString out, err;
    };
    // Runs the tool in this process; its output and error text are gathered into the result's
    // strings.
    Result Run(const QStringList &arguments)
    {
        Result result;
        QTextStream out(&result.out), err(&result.err);
        BildRun run;
        run.arguments = arguments;
        run.out = &out;
        run.err = &err;
        result.status = RunSpdexbild(run);
        return result;
    }

    // Removed with all its contents when the fixture ends.
    QTemporaryDir root;
};

} // namespace

// Pictures of every kind an editor gets come out as screenshots the loader shows, close to the
// true-colour scaled picture, and the check passes the folder that names them.
TEST_F(SpdexbildTest, PicturesOfEveryKindBecomeScreenshotsTheProgramShows)
{
    // The left 200 columns are fully transparent white, to check what transparency becomes.
    QImage alpha = Scene(640, 480, QImage::Format_ARGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 200; ++x)
            alpha.setPixel(x, y, qRgba(255, 255, 255, 0));
    // Scaling down to 32 x 24 and back up leaves few distinct colours, so the reduced palette can
    // hold each of them; the test expects this file to keep every pixel.
    const IndexedPicture few = ReduceToPalette(Scene(320, 240).scaled(32, 24).scaled(320, 240));
    const struct {
        QString file;
        QByteArray bytes;
    } kinds[] = {
        {u"echtfarben.png"_s, Encoded(Scene(640, 480), "PNG")},
        {u"grau.png"_s, Encoded(Scene(800, 600, QImage::Format_Grayscale8), "PNG")},
        {u"alpha.png"_s, Encoded(alpha, "PNG")},
        {u"tief.png"_s, Encoded(Scene(640, 480, QImage::Format_RGBA64), "PNG")},
        {u"foto.jpg"_s, Encoded(Scene(1024, 768), "JPEG")},
        {u"alt.bmp"_s, Encoded(Scene(640, 480), "BMP")},
        {u"klein-palette.png"_s, Encoded(Scene(160, 100).convertToFormat(QImage::Format_Indexed8), "PNG")},
        {u"schon-richtig.png"_s, EncodePng(few)},
    };
    // Every picture goes to issue Nr. 1998-12, so the screenshots land in DATA/199812.
    QStringList arguments{u"--ausgabe"_s, u"Nr. 1998-12"_s};
    std::vector<std::array<QString, 3>> games;
    for (const auto &kind : kinds) {
        WriteBytes(Picture(kind.file), kind.bytes);
        arguments << Picture(kind.file);
        // Each game expects its file's base name with .png; for example, foto.jpg becomes
        // foto.png.
        games.push_back({kind.file, u"Nr. 1998-12"_s, QFileInfo(kind.file).completeBaseName() + u".png"_s});
    }
    // The CD folder comes last, after the pictures.
    const Result result = Run(arguments << Cd());
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(u"8 von 8 Bildern geschrieben."_s)) << result.out.toStdString();

    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.file.toStdString());
        // &kind - kinds is the index of the current entry, which pairs it with its game.
        const auto [code, shown] = Load(Cd() + u"/DATA/199812/"_s + games[size_t(&kind - kinds)][2]);
        ASSERT_EQ(code, ssShown);
        // The reference is the source as the tool reads it, filled to the screen in true colour.
        const QImage truth = ScaleToScreen(ReadPicture(Picture(kind.file)).image, Framing::Fill);
        EXPECT_GT(PeakSignalToNoise(shown, truth), 25.0); // a shifted or miscoloured picture falls far below
        if (kind.file == u"alpha.png"_s) {
            EXPECT_EQ(shown.pixel(10, 120), qRgb(0, 0, 0)) << "what is transparent shows black";
        }
        if (kind.file == u"schon-richtig.png"_s) {
            // 99.0 is the value the test expects when every pixel matches.
            EXPECT_EQ(PeakSignalToNoise(shown, truth), 99.0) << "a picture of the right kind keeps every pixel";
        }
    }
    // The games are written with their BILDNAME only now, so the check finds each screenshot named
    // by a game.
    WriteGames(games);
    const CheckReport report = CheckCd(Cd());
    EXPECT_EQ(report.Count(Finding::Severity::Error), 0) << ReportText(report).toStdString();
}

// Filling cuts the centre out; fitting keeps the whole with black borders.
TEST(ScreenPicture, FillCutsTheCentreFitAddsBorders)
{
    QImage wide(640, 240, QImage::Format_RGB32); // red, green, blue quarters: red | green green | blue
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 240; ++y)
            wide.setPixel(x, y, x < 160 ? qRgb(255, 0, 0) : x < 480 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    // Fill scales 640 x 240 by 1 and cuts out the middle 320 columns, x 160 to 479, all green. Fit
    // halves it to 320 x 120 with 60 black rows above and below; red then covers x 0 to 79, green
    // 80 to 239 and blue 240 to 319.
    const struct {
        Framing framing;
        QPoint at;
        QRgb expected;
    } cases[] = {
        {Framing::Fill, {5, 5}, qRgb(0, 255, 0)},   {Framing::Fill, {314, 234}, qRgb(0, 255, 0)},
        {Framing::Fit, {160, 30}, qRgb(0, 0, 0)},   {Framing::Fit, {160, 210}, qRgb(0, 0, 0)},
        {Framing::Fit, {20, 120}, qRgb(255, 0, 0)}, {Framing::Fit, {160, 120}, qRgb(0, 255, 0)},
        {Framing::Fit, {300, 120}, qRgb(0, 0, 255)},
    };
    for (const auto &c : cases) {
        const QImage screen = ScaleToScreen(wide, c.framing);
        ASSERT_EQ(screen.size(), QSize(320, 240));
        EXPECT_EQ(screen.pixel(c.at), c.expected) << (c.framing == Framing::Fill ? "fill " : "fit ") << c.at.x() << ','
                                                  << c.at.y();
    }
}

// With a title the game's BILDNAME is set and saved, the picture in its issue's folder; an
// unknown or ambiguous title, or an editor on the folder, changes nothing.
TEST_F(SpdexbildTest, TitleSetsTheGamesPictureNameOrChangesNothing)
{
    WriteBytes(Picture(u"szene.jpg"_s), Encoded(Scene(640, 480), "JPEG"));
    const QString table = Cd() + u'/' + kGameTableFile;
    // The table bytes before any run, compared after each refusal to show that nothing was saved.
    const QByteArray before = ReadBytes(table);
    const struct {
        const char *what;
        QStringList options;
        bool holdLock;
        QStringList said; // in the error output
    } refusals[] = {
        {"unknown", {u"--titel"_s, u"gutes"_s}, false, {u"„Gutes Spiel“"_s, u"„Gutes Spiel II“"_s}},
        {"ambiguous", {u"--titel"_s, u"Doppelt"_s}, false, {u"Zeile 2"_s, u"Zeile 3"_s, u"„Nr. 1999-02“"_s}},
        {"locked", {u"--titel"_s, u"Gutes Spiel"_s}, true, {u"Edit-Modus"_s}},
        {"issue disagrees", {u"--titel"_s, u"Gutes Spiel"_s, u"--ausgabe"_s, u"Nr. 2000-01"_s}, false, {u"200001"_s}},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.what);
        int lock = -1;
        if (r.holdLock) { // as a running editor holds it
            // A write lock on the first byte. OFD locks belong to the open file description, so
            // the tool's own lock in this process still conflicts with it.
            lock = ::open(QFile::encodeName(Cd() + u'/' + kEditLockFile).constData(), O_RDWR | O_CREAT, 0644);
            struct flock firstByte = {};
            firstByte.l_type = F_WRLCK;
            firstByte.l_len = 1;
            ASSERT_EQ(::fcntl(lock, F_OFD_SETLK, &firstByte), 0);
        }
        const Result result = Run(r.options + QStringList{Picture(u"szene.jpg"_s), Cd()});
        // Closing the descriptor releases the lock.
        if (lock >= 0)
            ::close(lock);
        EXPECT_EQ(result.status, 2);
        for (const QString &text : r.said)
            EXPECT_TRUE(result.err.contains(text)) << result.err.toStdString();
        EXPECT_EQ(ReadBytes(table), before);
        // A refusal must not even create the DATA folder.
        EXPECT_FALSE(QFileInfo::exists(Cd() + u"/DATA"_s));
    }
    // Removed so that the final count sees only the two table files.
    QFile::remove(Cd() + u'/' + kEditLockFile);

    // --name titel has no extension; the file becomes titel.png.
    const Result result = Run({u"--titel"_s, u"Gutes Spiel"_s, u"--name"_s, u"titel"_s, Picture(u"szene.jpg"_s), Cd()});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(Load(Cd() + u"/DATA/199812/titel.png"_s).first, ssShown);
    const TableData saved = ReadTableFile(table);
    // Row 0 is Gutes Spiel; row 1, a Doppelt, must stay without a picture.
    EXPECT_EQ(saved.records.value(0, kBildname), FieldValue(u"titel.png"_s));
    EXPECT_EQ(saved.records.value(1, kBildname), FieldValue::null());
    EXPECT_EQ(QDir(Cd()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no lock or save file left";
}

// Damaged and hostile files are each refused with their name and reason; the rest are done.
TEST_F(SpdexbildTest, DamagedAndHostilePicturesAreRefusedTheOthersDone)
{
    const QByteArray png = Encoded(Scene(640, 480), "PNG"), jpeg = Encoded(Scene(640, 480), "JPEG");
    QByteArray hugeJpeg = jpeg; // its frame header says 60000 x 60000
    // 0xFF 0xC0 opens a baseline frame header: marker (2), length (2) and precision (1), then the
    // height at +5 and the width at +7.
    const qsizetype frame = hugeJpeg.indexOf("\xff\xc0");
    ASSERT_GT(frame, 0);
    qToBigEndian<quint16>(60000, hugeJpeg.data() + frame + 5);
    qToBigEndian<quint16>(60000, hugeJpeg.data() + frame + 7);
    const struct {
        QString file;
        QByteArray bytes;
        QString reason;
    } bad[] = {
        {u"leer.png"_s, {}, u"unbekannt"_s},
        {u"text.png"_s, "Das ist kein Bild.\n", u"unbekannt"_s},
        {u"halb.png"_s, png.left(png.size() / 2), u"beschädigt"_s},
        {u"halbfoto.jpg"_s, jpeg.left(jpeg.size() / 2), u"beschädigt"_s},
        {u"bombe.png"_s, PngSignature() + PngHeaderChunk({.width = 30000, .height = 30000, .colourType = 2})
             + PngChunk("IDAT", QByteArray::fromHex("789c030000000001")) + PngEndChunk(),
         u"zu groß"_s},
        {u"riesig.jpg"_s, hugeJpeg, u"zu groß"_s},
        {u"scans.jpg"_s, jpeg + QByteArray("\xff\xda").repeated(kMaxJpegScans + 1), u"Durchgänge"_s},
    };
    // One good picture among the bad ones must still be written, while the run ends with 1.
    QStringList arguments{u"--ausgabe"_s, u"Nr. 1998-12"_s, Picture(u"gut.png"_s)};
    WriteBytes(Picture(u"gut.png"_s), png);
    for (const auto &b : bad) {
        WriteBytes(Picture(b.file), b.bytes);
        arguments << Picture(b.file);
    }
    // A folder named like a picture.
    QDir(root.path()).mkpath(u"bilder/ordner.png"_s);
    arguments << Picture(u"fehlt.png"_s) << Picture(u"ordner.png"_s) << Cd();

    const Result result = Run(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Load(Cd() + u"/DATA/199812/gut.png"_s).first, ssShown);
    // Each refused file gives a line of error output; lineOf returns the first line that names it.
    const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
    const auto lineOf = [&lines](const QString &file) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(file); });
        return it == lines.end() ? QString() : *it;
    };
    for (const auto &b : bad) {
        EXPECT_TRUE(lineOf(b.file).contains(b.reason)) << b.file.toStdString() << ": " << lineOf(b.file).toStdString();
        EXPECT_FALSE(QFileInfo::exists(Cd() + u"/DATA/199812/"_s + QFileInfo(b.file).completeBaseName() + u".png"_s));
    }
    EXPECT_TRUE(lineOf(u"fehlt.png"_s).contains(u"gibt es nicht"_s));
    EXPECT_TRUE(lineOf(u"ordner.png"_s).contains(u"keine gewöhnliche Datei"_s));
    // One line for each bad file, plus the missing file and the folder, and no more.
    EXPECT_EQ(lines.size(), int(std::size(bad)) + 2);
}

// The screenshot loader's sweep of damaged files, through the tool's reader: each is read or
// refused with a German reason, and what is read can be made into a screenshot.
TEST(ScreenPicture, DamagedScreenshotSweepReadOrRefused)
{
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette << qRgb(i, 255 - i, (i * 37) % 256);
    const QByteArray valid = PngFile({}, palette, [](int x, int y) { return (x * 7 + y * 3) % 256; });
    int read = 0, refused = 0;
    // A fixed seed, so the same variants come back each run.
    for (const QByteArray &bytes : DamagedPngVariants(valid, 1500, 20261213)) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const PictureRead result = ReadPicture(&buffer);
        // A null image means a refusal, and its reason must start with "Das ".
        if (result.image.isNull()) {
            ++refused;
            EXPECT_TRUE(result.error.startsWith(u"Das "_s)) << result.error.toStdString();
        } else if (++read % 50 == 1) {
            EXPECT_FALSE(MakeScreenshot(result.image, Framing::Fill).isEmpty());
        }
    }
    EXPECT_GT(refused, 1000);
}

// --reparieren rewrites what the check calls the wrong kind, as its finding says, and keeps
// originals when asked; pictures of the right kind are left alone.
TEST_F(SpdexbildTest, RepairMendsWhatTheCheckReportsAsTheWrongKind)
{
    const QList<QRgb> sixteen = [] {
        QList<QRgb> colours;
        for (int i = 0; i < 16; ++i)
            colours << qRgb(i * 16, 255 - i * 16, i * 7);
        return colours;
    }();
    // 8 x 8 blocks whose colour index steps by one per block along x and along y, wrapping at 16.
    const auto stripes = [](int x, int y) { return (x / 8 + y / 8) % 16; };
    // Three of the wrong kind (true colour, interlaced, 640 x 480) and one of the right kind, so
    // the check must report exactly three errors.
    const std::pair<QString, QByteArray> shots[] = {
        {u"echtfarben.png"_s, Encoded(Scene(320, 240), "PNG")},
        {u"zeilensprung.png"_s, PngFile({.interlace = 1}, sixteen, stripes)},
        {u"gross.png"_s, PngFile({.width = 640, .height = 480}, sixteen, stripes)},
        {u"richtig.png"_s, PngFile({}, sixteen, stripes)},
    };
    // The screenshots are put straight into DATA/199812, without going through the tool.
    QDir(Cd()).mkpath(u"DATA/199812"_s);
    std::vector<std::array<QString, 3>> games;
    for (const auto &[name, bytes] : shots) {
        WriteBytes(Cd() + u"/DATA/199812/"_s + name, bytes);
        games.push_back({name, u"Nr. 1998-12"_s, name});
    }
    WriteGames(games);

    const CheckReport before = CheckCd(Cd());
    ASSERT_EQ(before.Count(Finding::Severity::Error), 3) << ReportText(before).toStdString();
    for (const Finding &f : before.findings) {
        if (f.kind == u"web-missing"_s)
            continue; // a folder of tables and pictures, without a web archive
        EXPECT_EQ(f.kind, u"screenshot-wrong-kind"_s);
        EXPECT_EQ(f.command, RepairCommand(Cd()));
        EXPECT_TRUE(f.message.endsWith(RepairCommand(Cd()))) << f.message.toStdString();
    }

    // With --original each replaced file stays beside the new one with .orig appended.
    const Result result = Run({u"--reparieren"_s, u"--original"_s, Cd()});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(CheckCd(Cd()).Count(Finding::Severity::Error), 0);
    for (const auto &[name, bytes] : shots) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Cd() + u"/DATA/199812/"_s + name;
        // Only the three mended pictures get a .orig; the right one keeps its bytes and gets no
        // copy.
        EXPECT_EQ(QFileInfo::exists(path + u".orig"_s), name != u"richtig.png"_s);
        if (name == u"richtig.png"_s)
            EXPECT_EQ(ReadBytes(path), bytes);
        else
            EXPECT_EQ(ReadBytes(path + u".orig"_s), bytes);
    }
    // The interlaced picture had 16 colours: every pixel keeps its colour.
    const QImage mended = Load(Cd() + u"/DATA/199812/zeilensprung.png"_s).second;
    // Samples every 5th column of every 7th row; setting the alpha bits compares the colours
    // whatever their alpha.
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; x += 5)
            ASSERT_EQ(mended.pixel(x, y) | 0xff000000u, sixteen[stripes(x, y)] | 0xff000000u) << x << ',' << y;

    // A second repair finds nothing left to rewrite.
    EXPECT_TRUE(Run({u"--reparieren"_s, Cd()}).out.contains(u"Kein Bild muss neu geschrieben werden."_s));
}

namespace {

// Every file under the folder with its bytes, by path relative to it.
std::map<QString, QByteArray> FilesUnder(const QString &folder)
{
    std::map<QString, QByteArray> files;
    // Hidden files are included, so a lock or temporary file left behind would show up.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // Keyed by the path relative to the folder, so the maps from before and after can be
        // compared.
        files[QDir(folder).relativeFilePath(path)] = ReadBytes(path);
    }
    return files;
}

} // namespace

// A picture given to a game never replaces another game's (the same file as the screenshot
// loader finds it: letter case counts, the folder of the AUSGABE counts); it replaces the game's own
// file, or one of no game.
TEST_F(SpdexbildTest, APictureNeverReplacesAnotherGamesPicture)
{
    // Each case starts from the same files. changed names the one file allowed to differ, and it
    // is dropped from both maps before they are compared.
    const struct {
        const char *what;
        QStringList options;
        int status;
        QStringList said; // in the error output
        QString changed;  // the one file written, relative to the CD folder
        QString bildname; // Sternenwacht's afterwards
    } cases[] = {
        {"another game's file", {u"--titel"_s, u"Sternenwacht"_s}, 2,
         {u"DATA/199811/abfang01.png ist schon das Bild des Spiels „Abfangjäger“ (Ausgabe „Nr. 1998-11“)"_s,
          u"--name abfang01-2.png"_s}, {}, u"stern.png"_s},
        {"another game's file by --name", {u"--titel"_s, u"Sternenwacht"_s, u"--name"_s, u"abfang01.png"_s}, 2,
         {u"„Abfangjäger“"_s}, {}, u"stern.png"_s},
        {"the game's own file", {u"--titel"_s, u"Sternenwacht"_s, u"--name"_s, u"stern"_s}, 0, {},
         u"DATA/199811/stern.png"_s, u"stern.png"_s},
        {"no game's file", {u"--titel"_s, u"Sternenwacht"_s, u"--name"_s, u"frei"_s}, 0, {}, u"DATA/199811/frei.png"_s,
         u"frei.png"_s},
        {"the name a game of another AUSGABE has in its folder", {u"--titel"_s, u"Sternenwacht"_s, u"--name"_s, u"nachbar"_s},
         0, {}, u"DATA/199811/nachbar.png"_s, u"nachbar.png"_s},
        {"the name another game has in other letter case", {u"--titel"_s, u"Sternenwacht"_s, u"--name"_s, u"gross"_s}, 0,
         {}, u"DATA/199811/gross.png"_s, u"gross.png"_s},
    };
    // The source is abfang01.jpg, so without --name the tool picks abfang01.png, the name
    // Abfangjäger already uses.
    WriteBytes(Picture(u"abfang01.jpg"_s), Encoded(Scene(640, 480), "JPEG"));
    const QString table = Cd() + u'/' + kGameTableFile;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Cd() + u"/DATA"_s).removeRecursively();
        WriteGames({{u"Abfangjäger"_s, u"Nr. 1998-11"_s, u"abfang01.png"_s},
                    {u"Sternenwacht"_s, u"Nr. 1998-11"_s, u"stern.png"_s},
                    {u"Nachbar"_s, u"Nr. 1998-12"_s, u"nachbar.png"_s},
                    {u"Gross"_s, u"Nr. 1998-11"_s, u"Gross.png"_s}});
        QDir(Cd()).mkpath(u"DATA/199811"_s);
        QDir(Cd()).mkpath(u"DATA/199812"_s);
        // Each existing file holds its own "vorher" text, so any overwrite shows in its bytes.
        for (const QString &file : {u"199811/abfang01.png"_s, u"199811/stern.png"_s, u"199811/frei.png"_s,
                                   u"199811/Gross.png"_s, u"199812/nachbar.png"_s})
            WriteBytes(Cd() + u"/DATA/"_s + file, "vorher " + file.toUtf8());
        const std::map<QString, QByteArray> before = FilesUnder(Cd() + u"/DATA"_s);
        const QByteArray tableBefore = ReadBytes(table);

        const Result result = Run(c.options + QStringList{Picture(u"abfang01.jpg"_s), Cd()});
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        for (const QString &text : c.said)
            EXPECT_TRUE(result.err.contains(text)) << result.err.toStdString();
        std::map<QString, QByteArray> after = FilesUnder(Cd() + u"/DATA"_s);
        if (!c.changed.isEmpty()) {
            EXPECT_EQ(Load(Cd() + u'/' + c.changed).first, ssShown);
            // mid(5) strips "DATA/", because the maps are keyed relative to DATA.
            after.erase(c.changed.mid(5));
        }
        std::map<QString, QByteArray> untouched = before;
        untouched.erase(c.changed.mid(5));
        EXPECT_EQ(after, untouched) << "another file written or changed";
        if (c.status != 0) {
            EXPECT_EQ(ReadBytes(table), tableBefore);
        }
        // Row 1 is Sternenwacht; its BILDNAME changes only when the run succeeds, for example to
        // frei.png.
        EXPECT_EQ(ReadTableFile(table).records.value(1, kBildname), FieldValue(c.bildname));
    }
}

// Where the CD folder goes: with --titel the last name is the folder and must be one; without a
// folder the current one is written to only when it is a CD folder, and the run says where it
// wrote; a picture folder in the way is named.
TEST_F(SpdexbildTest, TheFolderArgumentAndTheCurrentFolder)
{
    WriteBytes(Picture(u"szene.jpg"_s), Encoded(Scene(640, 480), "JPEG"));
    const QString pictures = root.path() + u"/bilder"_s;
    const struct {
        const char *what;
        QString current;
        QStringList arguments;
        int status;
        QString said;    // in the output, or the error output when the run fails
        QString written; // the file written, if any
        // Puts a file where DATA/199812 has to be a folder.
        bool dataAsFile = false;
    } cases[] = {
        {"--titel, a folder that is not there", Cd(),
         {u"--titel"_s, u"Gutes Spiel"_s, Picture(u"szene.jpg"_s), root.path() + u"/cdd"_s}, 2,
         u"Den Ordner %1/cdd gibt es nicht."_s.arg(root.path()), {}},
        {"--titel, a file where the folder goes", Cd(),
         {u"--titel"_s, u"Gutes Spiel"_s, Picture(u"szene.jpg"_s), Picture(u"szene.jpg"_s)}, 2,
         u"%1 ist kein Ordner, sondern eine Datei."_s.arg(Picture(u"szene.jpg"_s)), {}},
        {"--reparieren, a file where the folder goes", Cd(), {u"--reparieren"_s, Picture(u"szene.jpg"_s)}, 2,
         u"ist kein Ordner, sondern eine Datei."_s, {}},
        {"no folder, the current one is none", pictures, {u"--ausgabe"_s, u"Nr. 1998-12"_s, u"szene.jpg"_s}, 2,
         u"Es ist kein CD-Ordner angegeben; in den aktuellen Ordner schreibt spdexbild nur, wenn er einer ist. Der "
         u"Ordner %1 ist kein CD-Ordner"_s.arg(pictures), {}},
        {"no folder, a mistyped one taken for a picture", pictures,
         {u"--ausgabe"_s, u"Nr. 1998-12"_s, u"szene.jpg"_s, u"../cdd"_s}, 2,
         u"(../cdd ist kein vorhandener Ordner und wurde als Bild genommen.)"_s, {}},
        {"no folder, the current one is a CD folder", Cd(),
         {u"--ausgabe"_s, u"Nr. 1998-12"_s, Picture(u"szene.jpg"_s)}, 0, u"CD-Ordner: "_s + Cd(),
         u"DATA/199812/szene.png"_s},
        {"the picture folder is a file", Cd(), {u"--ausgabe"_s, u"Nr. 1998-12"_s, Picture(u"szene.jpg"_s), Cd()}, 1,
         u"Der Bildordner %1/DATA/199812 kann nicht angelegt werden: %1/DATA/199812 ist eine Datei, kein Ordner."_s.arg(Cd()),
         {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears DATA whether it is a folder or a file, so each case starts without it.
        QDir(Cd() + u"/DATA"_s).removeRecursively();
        QFile::remove(Cd() + u"/DATA"_s);
        if (c.dataAsFile) {
            QDir(Cd()).mkpath(u"DATA"_s);
            WriteBytes(Cd() + u"/DATA/199812"_s, "eine Datei");
        }
        const QByteArray table = ReadBytes(Cd() + u'/' + kGameTableFile);
        Result result;
        {
            const ScopedCurrentDir current(c.current);
            result = Run(c.arguments);
        }
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        // Success text is looked for in the output, failure text in the error output.
        EXPECT_TRUE((c.status == 0 ? result.out : result.err).contains(c.said))
            << result.out.toStdString() << result.err.toStdString();
        // No case here saves the table, not even one that writes a picture.
        EXPECT_EQ(ReadBytes(Cd() + u'/' + kGameTableFile), table);
        EXPECT_EQ(QFileInfo::exists(Cd() + u"/DATA"_s), !c.written.isEmpty() || c.dataAsFile);
        if (!c.written.isEmpty()) {
            EXPECT_EQ(Load(Cd() + u'/' + c.written).first, ssShown);
        }
        // The picture folder must keep only the source, even when it is the current folder.
        EXPECT_EQ(QDir(pictures).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"szene.jpg"_s});
    }
}

// What the system refuses is told in German, its own words only after it: a picture and a
// screenshot another user may not read. Root reads everything, so as root the tools run as the
// user nobody.
TEST_F(SpdexbildTest, ASystemErrorIsToldInGerman)
{
    WriteGames({{u"Gutes Spiel"_s, u"Nr. 1998-12"_s, u"geheim.png"_s}});
    QDir(Cd()).mkpath(u"DATA/199812"_s);
    WriteBytes(Cd() + u"/DATA/199812/geheim.png"_s, "geheim");
    WriteBytes(Picture(u"geheim.jpg"_s), Encoded(Scene(64, 48), "JPEG"));
    // Both files get no permission bits at all.
    for (const QString &secret : {Cd() + u"/DATA/199812/geheim.png"_s, Picture(u"geheim.jpg"_s)})
        ASSERT_TRUE(QFile::setPermissions(secret, {}));
    // Lets other users enter and read the root folder, so another user is stopped only by the two
    // files' own permissions.
    ASSERT_TRUE(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadOther | QFile::ExeOther));
    QString asNobody;
    // Permissions do not stop root from reading, so as root the tools run through setpriv under
    // uid and gid 65534 with no extra groups.
    if (::geteuid() == 0) {
        asNobody = QStandardPaths::findExecutable(u"setpriv"_s);
        if (asNobody.isEmpty())
            GTEST_SKIP() << "root reads every file, and setpriv, to run the tools as another user, is missing";
    }
    const struct {
        const char *tool;
        QStringList arguments;
        QString said;
    } cases[] = {
        {SPIELDEX_BILD, {u"--ausgabe"_s, u"Nr. 1998-12"_s, Picture(u"geheim.jpg"_s), Cd()},
         u"Die Datei kann nicht gelesen werden: keine Berechtigung ("_s},
        {SPIELDEX_CHECK, {Cd()},
         u"Das Bild DATA/199812/geheim.png kann nicht geöffnet werden: keine Berechtigung ("_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        QProcess tool;
        if (asNobody.isEmpty())
            tool.start(QString::fromUtf8(c.tool), c.arguments);
        else
            tool.start(asNobody, QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                                             QString::fromUtf8(c.tool)} + c.arguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        // Both streams are joined, since the message may come on either.
        const QString said = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        EXPECT_EQ(tool.exitCode(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
    }
}
