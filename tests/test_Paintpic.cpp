/*
 * Drives the screenshot loader through Screenshot(ssShow, ...) with PNG files built in memory,
 * PngSuite files and damaged variants, and checks both the code it returns and the picture it
 * leaves in a TImage. Each fixture test runs in a temporary current folder that holds a 320 x 240
 * spdexpic.bmp filled with kFallback and an empty DATA/ABCDEF folder. SetUp calls ssInit and then
 * ssSwitch with 1 before any show. A failed load must leave the fallback with a 16 x 16 marker
 * square, whose colour MarkerOf ties to the returned code. The last test calls DecodeScreenshot
 * directly on a temporary stdio file.
 */
#include "Paintpic.h"
#include "PngBuilder.h"
#include "TImage.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <random>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Differs from every marker colour below, so IsFallback can tell the marker square apart from the
// rest of the picture.
const QRgb kFallback = qRgb(30, 200, 90);
const QRgb kGrey = qRgb(165, 165, 165);
const QRgb kRed = qRgb(206, 0, 41);
const QRgb kYellow = qRgb(255, 222, 107);
const QRgb kBlue = qRgb(0, 148, 214);
const QRgb kPurple = qRgb(128, 0, 128);

// Maps a loader code to the colour the tests expect in the marker square; any code not listed
// here, ssDamaged among them, gets purple.
QRgb MarkerOf(int code)
{
    switch (code) {
    case ssNoDecoder: return kGrey;
    case ssNoFile: return kRed;
    case ssNotPng: return kYellow;
    case ssWrongKind: return kBlue;
    default: return kPurple;
    }
}

// Red counts up from 0 and green counts down from 255, so each index up to 256 gives a distinct
// entry; blue only varies the mix. Example: i = 2 gives qRgb(2, 253, 85).
QList<QRgb> Palette(int count)
{
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.append(qRgb(i, 255 - i, (i * 37 + 11) & 0xff));
    return colours;
}

// The mask keeps the index in 0..255; for example, (10, 4) gives 30 + 28 = 58.
int Pattern(int x, int y)
{
    return (x * 3 + y * 7) & 0xff;
}

// The pixel indices are Pattern reduced modulo the palette size, so no index points past the
// palette; with 16 colours, (10, 4) gives 58 % 16 = 10.
QByteArray ValidPng(int colours = 256)
{
    return PngFile({}, Palette(colours), [colours](int x, int y) { return Pattern(x, y) % colours; });
}

// Members are built in declaration order: dir first, then current, which needs dir's path, then
// image, the default target of Show.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Must be 320 x 240, because IsFallback compares every pixel of a 320 x 240 picture
        // against kFallback.
        QImage fallback(320, 240, QImage::Format_RGB32);
        fallback.fill(kFallback);
        ASSERT_TRUE(fallback.save(u"spdexpic.bmp"_s, "BMP"));
        // Show names the folder ABCDEF, and ShowBytes writes to DATA/ABCDEF/bild.png, so this is
        // where the loader looks for pictures.
        ASSERT_TRUE(QDir().mkpath(u"DATA/ABCDEF"_s));
        // After ssSwitch with 0 every show returns 0 and changes nothing (see
        // SwitchedOffTheImageKeepsItsPicture), so the image must be switched on before a test
        // shows anything.
        Screenshot(ssInit);
        Screenshot(ssSwitch, nullptr, 1);
    }

    // Falls back to the fixture's image when no target is given; the name and "ABCDEF" pick the
    // file inside DATA.
    int Show(const QString &name, TImage *into = nullptr) { return Screenshot(ssShow, into ? into : &image, 0, name, "ABCDEF"); }

    // Always uses the same file name, so each call replaces the previous case's bytes.
    int ShowBytes(const QByteArray &bytes, TImage *into = nullptr)
    {
        WriteBytes(u"DATA/ABCDEF/bild.png"_s, bytes);
        return Show(u"bild.png"_s, into);
    }

    // The fallback everywhere except the 16 x 16 square (16,208)-(31,223), which has the marker.
    static testing::AssertionResult IsFallback(const QImage &shown, std::optional<QRgb> marker)
    {
        // A wrong size fails before the pixel loop, so pixel() is never read outside the picture.
        if (shown.size() != QSize(320, 240))
            return testing::AssertionFailure() << "size " << shown.width() << 'x' << shown.height();
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                // Both bounds are inclusive: x 16..31 and y 208..223 make exactly 16 x 16 pixels.
                const bool inSquare = x >= 16 && x <= 31 && y >= 208 && y <= 223;
                // With std::nullopt the square must show the fallback as well, as for the bare
                // fallback.
                const QRgb want = marker && inSquare ? *marker : kFallback;
                // Stops at the first wrong pixel and names it in hex, so a failure gives one
                // message instead of thousands.
                if (shown.pixel(x, y) != want)
                    return testing::AssertionFailure() << "pixel (" << x << ',' << y << ") is " << std::hex
                                                       << shown.pixel(x, y) << ", not " << want;
            }
        return testing::AssertionSuccess();
    }

    QTemporaryDir dir;
    // Declared after dir, so the temporary folder already exists when it becomes the current
    // folder.
    ScopedCurrentDir current{dir.path()};
    TImage image{nullptr, u"Spielebild"_s, {16, 16, 320, 240}};
};

} // namespace

TEST_F(ScreenshotTest, ShowsAPalettePictureInItsColours)
{
    // A 256-entry palette and a 16-entry one, so the loader has to look up each index in the
    // file's own palette.
    for (int colours : {256, 16}) {
        SCOPED_TRACE(colours);
        ASSERT_EQ(ShowBytes(ValidPng(colours)), ssShown);
        const QImage shown = image.Picture();
        ASSERT_EQ(shown.size(), QSize(320, 240));
        const QList<QRgb> palette = Palette(colours);
        // Counts the mismatches instead of asserting on every pixel, so a failure reports how many
        // of the 76800 pixels are wrong.
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                wrong += shown.pixel(x, y) != palette[Pattern(x, y) % colours];
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ScreenshotTest, OtherKindsOfPngShowTheBlueMarker)
{
    struct Case {
        const char *what;
        PngHeader header;
        bool palette;
    };
    // Each case changes one thing from a valid palette PNG. Colour type 2 is true colour and is
    // built without a palette; the other cases keep 16 colours and change the depth, the
    // interlace, or the size by one pixel.
    const Case cases[] = {
        {"true colour", {.colourType = 2}, false},
        {"4-bit palette", {.bitDepth = 4}, true},
        {"interlaced", {.interlace = 1}, true},
        {"321 wide", {.width = 321}, true},
        {"241 high", {.height = 241}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = PngFile(c.header, c.palette ? Palette(16) : QList<QRgb>{},
                                        [](int x, int y) { return (x + y) % 16; });
        EXPECT_EQ(ShowBytes(file), ssWrongKind);
        EXPECT_TRUE(IsFallback(image.Picture(), kBlue));
    }
}

TEST_F(ScreenshotTest, FilesThatAreNoPngShowTheYellowMarker)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // A real BMP of the right size, so the refusal must come from the PNG signature check and not
    // from the size.
    ASSERT_TRUE(QImage(320, 240, QImage::Format_RGB32).save(&buffer, "BMP"));
    // Seven bytes are one short of the 8-byte PNG signature. Removing byte 4 of a valid file drops
    // the CR of the signature's CR LF, the damage a text-mode transfer does.
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", {}},
        {"seven signature bytes", PngSignature().left(7)},
        {"a BMP", bmp},
        {"signature with CR LF turned into LF", QByteArray(ValidPng()).remove(4, 1)},
    };
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ShowBytes(bytes), ssNotPng);
        EXPECT_TRUE(IsFallback(image.Picture(), kYellow));
    }
}

TEST_F(ScreenshotTest, MissingFilesShowTheRedMarkerWhateverTheNameLength)
{
    // Names of 9, 200 and 304 characters must all give ssNoFile, whatever their length.
    for (const QString &name : {u"fehlt.png"_s, QString(200, u'x'), QString(300, u'y') + u".png"_s}) {
        SCOPED_TRACE(name.size());
        EXPECT_EQ(Show(name), ssNoFile);
        EXPECT_TRUE(IsFallback(image.Picture(), kRed));
    }
    // A long name that does exist is found whole, not cut short.
    const QString longName = QString(240, u'z') + u".png"_s;
    // 240 + 4 = 244 characters. If the loader cut the name short it would look for another file
    // and return ssNoFile instead of ssShown.
    WriteBytes(u"DATA/ABCDEF/"_s + longName, ValidPng());
    EXPECT_EQ(Show(longName), ssShown);
}

TEST_F(ScreenshotTest, FilesDamagedAfterTheirHeaderShowThePurpleMarker)
{
    // The signature and a default IHDR are sound, so every case gets past the early checks and
    // fails later on.
    const QByteArray head = PngSignature() + PngHeaderChunk({});
    const QByteArray plte = PngPaletteChunk(Palette(256));
    const QByteArray pixels = PngPixelData({}, Pattern);
    QByteArray badCrc = PngChunk("IDAT", pixels);
    // XOR with 0x55 changes only the last CRC byte; the length and the data stay intact.
    badCrc[badCrc.size() - 1] = char(badCrc.back() ^ 0x55);
    QByteArray brokenStream = pixels;
    // Every third byte from index 2 on becomes 0xff; the first two bytes of the stream are kept.
    for (qsizetype i = 2; i < brokenStream.size(); i += 3)
        brokenStream[i] = char(0xff);
    const QByteArray fewerRows = PngPixelData({.height = 100}, Pattern); // a stream that ends after 100 rows
    const QByteArray valid = ValidPng();

    // "no palette" is a palette-type image without PLTE, "257 palette entries" is one more than an
    // 8-bit index can reach, and "cut after the header" ends before any IDAT.
    const std::pair<const char *, QByteArray> cases[] = {
        {"bad IDAT CRC", head + plte + badCrc + PngEndChunk()},
        {"broken compressed data", head + plte + PngChunk("IDAT", brokenStream) + PngEndChunk()},
        {"rows missing from the stream", head + plte + PngChunk("IDAT", fewerRows) + PngEndChunk()},
        {"no palette", head + PngChunk("IDAT", pixels) + PngEndChunk()},
        {"257 palette entries", head + PngPaletteChunk(Palette(256) << qRgb(1, 2, 3)) + PngChunk("IDAT", pixels)
                                    + PngEndChunk()},
        {"cut in the pixel data", valid.left(valid.size() / 2)},
        {"cut after the header", head},
    };
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ShowBytes(bytes), ssDamaged);
        EXPECT_FALSE(ScreenshotDecodeError().isEmpty()) << "libpng's words are kept";
        EXPECT_TRUE(IsFallback(image.Picture(), kPurple));
    }
    EXPECT_EQ(ShowBytes(valid), ssShown) << "the decoder still works after the damaged files";
}

TEST_F(ScreenshotTest, EveryPngSuiteFileShowsTheMarkerOfTheCheckItFails)
{
    const QDir suite(QStringLiteral(SPIELDEX_TESTDATA "/pngsuite"));
    const QStringList files = suite.entryList({u"*.png"_s}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no PngSuite in " << suite.path().toStdString();

    // What libpng's checks say before the size check: the signature, then a sound IHDR and
    // sound critical chunks up to the first IDAT; none of the files is 320 x 240.
    const auto expected = [](const QByteArray &bytes) {
        if (!bytes.startsWith(PngSignature()))
            return ssNotPng;
        // Chunks start after the 8-byte signature. Each has 4 length bytes, 4 type bytes, the data
        // and 4 CRC bytes, hence the 12 added to length.
        qsizetype at = 8;
        for (bool first = true;; first = false) {
            // Fewer than 12 bytes left means the file ends inside a chunk's frame.
            if (at + 12 > bytes.size())
                return ssDamaged;
            const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
            const QByteArray type = bytes.mid(at + 4, 4);
            // Checked before mid() and the CRC read so neither runs past the end; adding in
            // qsizetype keeps a length near 2^32 from wrapping.
            if (at + 12 + qsizetype(length) > bytes.size())
                return ssDamaged;
            const QByteArray data = bytes.mid(at + 8, length);
            // The CRC covers the type and the data but not the length, as the PNG standard defines
            // it.
            const bool crcOk = PngCrc(type + data) == qFromBigEndian<quint32>(bytes.constData() + at + 8 + length);
            if (first) {
                // IHDR must come first, with exactly 13 data bytes.
                if (type != "IHDR" || length != 13 || !crcOk)
                    return ssDamaged;
                // IHDR bytes 8 to 12 are bit depth, colour type, compression, filter and
                // interlace.
                const int depth = quint8(data[8]), colour = quint8(data[9]);
                // The bit depths allowed for each colour type: colour type 3 with depth 16 is
                // refused, and so is any colour type not listed, such as 5.
                const std::map<int, QList<int>> depths{
                    {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
                // Compression and filter must be 0; interlace may be 0 or 1.
                if (!depths.contains(colour) || !depths.at(colour).contains(depth) || data[10] != 0 || data[11] != 0
                    || quint8(data[12]) > 1)
                    return ssDamaged;
            } else if (type == "IDAT") {
                // A sound header and sound chunks up to the first IDAT; since no suite file is 320
                // x 240, the loader must then say wrong kind.
                return ssWrongKind;
            } else if (type == "IEND" || (!crcOk && (type[0] & 0x20) == 0)) {
                return ssDamaged;
            }
            at += 12 + length;
        }
    };

    // A tally for each expected code, printed as a summary after the loop.
    std::map<int, int> counts;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = ReadBytes(suite.filePath(file));
        ASSERT_FALSE(bytes.isEmpty());
        const int want = expected(bytes);
        ++counts[want];
        EXPECT_EQ(ShowBytes(bytes), want);
        EXPECT_TRUE(IsFallback(image.Picture(), MarkerOf(want)));
    }
    std::cout << "[          ] PngSuite: " << files.size() << " files;";
    for (const auto &[code, count] : counts)
        std::cout << ' ' << code << ": " << count;
    std::cout << '\n';
}

TEST_F(ScreenshotTest, SwitchedOffTheImageKeepsItsPicture)
{
    QImage before(320, 240, QImage::Format_RGB32);
    before.fill(qRgb(1, 2, 3));
    image.SetPicture(before);
    Screenshot(ssSwitch, nullptr, 0);
    // While switched off, even a missing file returns 0 instead of ssNoFile, and the picture set
    // before stays.
    EXPECT_EQ(Show(u"fehlt.png"_s), 0);
    EXPECT_EQ(ShowBytes(ValidPng()), 0);
    EXPECT_EQ(image.Picture(), before);
    EXPECT_EQ(Screenshot(99, &image, 1, u"fehlt.png"_s, "ABCDEF"), 0) << "unknown operations do nothing";
    EXPECT_EQ(image.Picture(), before);
}

TEST_F(ScreenshotTest, NoNameShowsTheBareFallbackWithoutTheDataFolder)
{
    // Without DATA, the test shows that an empty name never needs the picture folder.
    ASSERT_TRUE(QDir(u"DATA"_s).removeRecursively());
    // Expects 1 and the fallback with no marker square.
    EXPECT_EQ(Show({}), 1);
    EXPECT_TRUE(IsFallback(image.Picture(), std::nullopt));
}

TEST_F(ScreenshotTest, AMissingPictureAfterAGoodOneShowsTheFallback)
{
    ASSERT_EQ(ShowBytes(ValidPng()), ssShown);
    // The earlier good picture must not stay; the fallback with the red marker replaces it.
    EXPECT_EQ(Show(u"fehlt.png"_s), ssNoFile);
    EXPECT_TRUE(IsFallback(image.Picture(), kRed));
}

TEST_F(ScreenshotTest, AShownPictureStaysWhenTheNextIsDecoded)
{
    TImage second{nullptr, u"zweites"_s, {0, 0, 320, 240}};
    ASSERT_EQ(ShowBytes(ValidPng(256)), ssShown);
    // copy() takes the pixels as they are now, so a later decode that wrote into shared image data
    // would show up as a difference.
    const QImage first = image.Picture().copy();
    // Four-colour vertical stripes decoded into the second TImage must leave the first one as it
    // was.
    ASSERT_EQ(ShowBytes(PngFile({}, Palette(4), [](int x, int) { return x % 4; }), &second), ssShown);
    EXPECT_NE(second.Picture(), first);
    EXPECT_EQ(image.Picture(), first);
}

TEST_F(ScreenshotTest, AMissingFallbackRaisesTheErrorAndKeepsThePicture)
{
    QImage before(320, 240, QImage::Format_RGB32);
    before.fill(qRgb(1, 2, 3));
    // The fallback missing, then present but not a BMP; both must throw the same message.
    const std::pair<const char *, QByteArray> fallbacks[] = {{"missing", {}}, {"not a BMP", "kein Bild"}};
    for (const auto &[what, content] : fallbacks) {
        // Removed on each pass, so both cases start without the file that SetUp wrote.
        QFile::remove(u"spdexpic.bmp"_s);
        if (!content.isEmpty())
            WriteBytes(u"spdexpic.bmp"_s, content);
        // Both a missing picture and an empty name must reach the fallback and raise the error.
        for (const QString &name : {u"fehlt.png"_s, QString()}) {
            SCOPED_TRACE(std::string(what) + " fallback, picture " + name.toStdString());
            image.SetPicture(before);
            try {
                Show(name);
                // Reached only when Show returns instead of throwing.
                ADD_FAILURE() << "no error";
            } catch (const std::exception &error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), u"Datei spdexpic.bmp kann nicht geöffnet werden"_s);
            }
            EXPECT_EQ(image.Picture(), before);
        }
    }
}

namespace {

// The loader's decoding of bytes in memory, as it decodes an open file.
int DecodeBytes(const QByteArray &bytes, QImage &bitmap)
{
    // DecodeScreenshot reads from a FILE*, and tmpfile gives an unnamed one that goes away when it
    // is closed.
    std::FILE *file = std::tmpfile();
    if (!file)
        return -1;
    // A short write returns -1, which the sweep then counts as an unexpected code.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) != size_t(bytes.size())) {
        std::fclose(file);
        return -1;
    }
    // Back to the first byte, because fwrite left the position at the end.
    std::rewind(file);
    const int code = DecodeScreenshot(file, bitmap);
    std::fclose(file);
    return code;
}

} // namespace

// Every truncation of one screenshot and a few thousand seeded mutations go through the real
// decoder: each ends in one of the loader's codes, and nothing reaches stderr.
TEST(ScreenshotSweep, EveryDamagedVariantEndsInALoaderCodeSilently)
{
    const QByteArray valid = ValidPng();
    // A fixed seed, so a failing variant comes back on every run.
    const std::vector<QByteArray> variants = DamagedPngVariants(valid, 3000, 20261209);

    // stderr goes to a file for the sweep, to see that the decoder says nothing.
    QTemporaryFile errors;
    ASSERT_TRUE(errors.open());
    // Flushed first, so text buffered before the switch does not land in the capture file.
    std::fflush(stderr);
    // A duplicate of the real stderr, put back after the sweep.
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(errors.handle(), STDERR_FILENO);
    QImage bitmap;
    std::map<int, int> byCode;
    for (const QByteArray &bytes : variants)
        ++byCode[DecodeBytes(bytes, bitmap)];
    // Flushed before restoring, so anything the decoder wrote reaches the file and not the
    // terminal.
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);

    // -1 from DecodeBytes, ssNoFile or any other code fails here.
    for (const auto &[code, count] : byCode)
        EXPECT_TRUE(code == ssShown || code == ssNotPng || code == ssWrongKind || code == ssDamaged)
            << "code " << code << " for " << count << " files";
    // More than 1000 of the variants must be reported as damaged, not as not-PNG or wrong kind.
    EXPECT_GT(byCode[ssDamaged], 1000);
    // An empty capture file shows the decoder printed nothing during the sweep.
    EXPECT_EQ(errors.size(), 0) << "the decoder wrote to stderr";
    std::cout << "[          ] " << variants.size() << " variants (" << valid.size() << " truncations);";
    for (const auto &[code, count] : byCode)
        std::cout << ' ' << code << ": " << count;
    std::cout << '\n';
}
