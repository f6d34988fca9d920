// mkskin: draws the program's skin and writes each picture as an 8-bit palette BMP, and for
// screens of more pixels drawn again at 2x and 3x as 8-bit palette PNGs (NAME@2x.png,
// NAME@3x.png: small, and read only on such a screen), the program's icon as spieldex.ico,
// and the same icon as spieldex.png for a Linux desktop's view of the disc. With --web it writes the web archive's pictures, NAME.png and NAME@2x.png.

#include "PaletteFiles.h"
#include "Pictures.h"
#include "SkinStyle.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Every file is whole or not there: a name with half a picture would pass for drawn.
bool WriteWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    std::fprintf(stderr, "mkskin: cannot write %s\n", qPrintable(path));
    return false;
}

// The web archive's pictures at 1x and 2x. At 1x each takes the colours its program picture
// was given, so the two agree pixel for pixel.
bool WriteWebPictures(const QDir &folder, const std::vector<SkinPicture> &skin,
                      const std::map<QString, std::vector<QRgb>> &palettes)
{
    std::map<QString, QString> groupOf;
    for (const SkinPicture &picture : skin)
        groupOf[picture.name] = picture.paletteGroup;
    for (const auto &[scale, suffix] : {std::pair{1, u".png"_s}, std::pair{2, u"@2x.png"_s}}) {
        for (const WebPicture &picture : DrawWebPictures(scale)) {
            const QString path = folder.filePath(picture.name + suffix);
            const QByteArray bytes = scale == 1
                ? EncodeWebPicture(picture.image, palettes.at(groupOf.at(picture.counterpart)))
                : EncodeWebPicture(picture.image);
            if (bytes.isEmpty()) {
                std::fprintf(stderr, "mkskin: %s: cannot encode\n", qPrintable(path));
                return false;
            }
            if (!WriteWhole(path, bytes))
                return false;
        }
    }
    // The program's icon as the pages' icon, so a browser finds one at hand.
    return WriteWhole(folder.filePath(u"spieldex.png"_s), EncodeVolumeIcon());
}

// Pictures shown over one another share a palette, as at 1x.
std::map<QString, std::vector<QRgb>> GroupPalettes(const std::vector<SkinPicture> &pictures)
{
    std::map<QString, std::vector<QImage>> groups;
    for (const SkinPicture &picture : pictures)
        groups[picture.paletteGroup].push_back(picture.image);
    std::map<QString, std::vector<QRgb>> palettes;
    for (const auto &[group, images] : groups)
        palettes[group] = ChoosePalette(images, SkinPaletteBase());
    return palettes;
}

bool WriteScaledSkin(const QDir &folder)
{
    for (const int scale : {2, 3}) {
        const std::vector<SkinPicture> pictures = DrawSkin(scale);
        std::map<QString, std::vector<QRgb>> palettes = GroupPalettes(pictures);
        for (const SkinPicture &picture : pictures) {
            const QString path = folder.filePath(picture.name + u"@%1x.png"_s.arg(scale));
            const QByteArray bytes = EncodePng(ApplyPalette(picture.image, palettes[picture.paletteGroup]),
                                               PngEffort::Smallest);
            if (bytes.isEmpty()) {
                std::fprintf(stderr, "mkskin: %s: cannot encode\n", qPrintable(path));
                return false;
            }
            if (!WriteWhole(path, bytes))
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing text needs a GUI application, but the build machine has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    QString webFolder;
    if (const qsizetype at = args.indexOf(u"--web"_s); at >= 0 && at + 1 < args.size()) {
        webFolder = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() > 1 || (args.isEmpty() && webFolder.isEmpty()) || args.contains(u"--web"_s)) {
        std::fprintf(stderr, "usage: mkskin [<skin-folder>] [--web <web-folder>]\n");
        return 2;
    }
    for (const QString &path : {args.value(0), webFolder}) {
        if (!path.isEmpty() && !QDir().mkpath(path)) {
            std::fprintf(stderr, "mkskin: cannot create %s\n", qPrintable(path));
            return 1;
        }
    }

    const std::vector<SkinPicture> pictures = DrawSkin();
    std::map<QString, std::vector<QRgb>> palettes = GroupPalettes(pictures);

    if (!webFolder.isEmpty() && !WriteWebPictures(QDir(webFolder), pictures, palettes))
        return 1;
    if (args.isEmpty())
        return 0;

    const QDir folder(args.at(0));
    for (const SkinPicture &picture : pictures) {
        const IndexedPicture indexed = ApplyPalette(picture.image, palettes[picture.paletteGroup]);
        const QByteArray bytes = EncodeBmp(indexed);
        const QString problem = CheckBmp(bytes, indexed);
        const QString path = folder.filePath(picture.name + u".bmp"_s);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "mkskin: %s: %s\n", qPrintable(path), qPrintable(problem));
            return 1;
        }
        if (!WriteWhole(path, bytes))
            return 1;
    }
    return WriteScaledSkin(folder) && WriteWhole(folder.filePath(u"spieldex.ico"_s), EncodeProgramIcon())
            && WriteWhole(folder.filePath(u"spieldex.png"_s), EncodeVolumeIcon())
        ? 0
        : 1;
}
