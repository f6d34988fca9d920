#include "Paintpic.h"

#include "PageLayout.h"
#include "ScreenScale.h"
#include "TImage.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = PageLayout::Screenshot.width();
constexpr int kHeight = PageLayout::Screenshot.height();

QImage *sharedBitmap = nullptr; // decoded into on every show; lives until the program ends
int loadSwitch = 0;
int shownCode = ssNoName;

QImage &SharedBitmap()
{
    if (!sharedBitmap)
        sharedBitmap = new QImage(kWidth, kHeight, QImage::Format_Indexed8);
    return *sharedBitmap;
}

// Steps from the open file to the shared bitmap; the file stays open for the caller.
int ReadScreenshot(FILE *file, TImage *image)
{
    QImage &bitmap = SharedBitmap();
    const int code = DecodeScreenshot(file, bitmap);
    if (code == ssShown && image)
        // A picture of its own (the next show overwrites the bitmap), in the screen's format and
        // at its pixels: converted once here, not on every paint.
        image->SetPicture(ScreenScale::EnlargeEvenly(bitmap.convertToFormat(QImage::Format_RGB32), image->PictureRatio()));
    return code;
}

void ShowFallback(TImage *image, int code)
{
    if (!image)
        return;
    QImage fallback(u"spdexpic.bmp"_s, "BMP");
    if (fallback.isNull())
        throw EFileError(u"Datei spdexpic.bmp kann nicht geöffnet werden"_s);
    // Enlarged first, so the marker's edges fall on the screen's own pixels.
    fallback = ScreenScale::EnlargeEvenly(fallback, image->PictureRatio());
    if (code != ssNoName) {
        fallback.convertTo(QImage::Format_RGB32);
        QPainter painter(&fallback);
        ScreenScale::FillOnDevicePixels(painter, PageLayout::FallbackMarker, QColor(MarkerColour(code)));
    }
    image->SetPicture(fallback);
}

int Show(TImage *image, const QString &name, const char *key)
{
    if (loadSwitch == 0)
        return ssShown;
    int code = ssNoName;
    if (!name.isEmpty()) {
        QByteArray path = QByteArrayLiteral("DATA/");
        path += key ? key : "";
        path += '/';
        path += QFile::encodeName(name);
        if (FILE *file = std::fopen(path.constData(), "rb")) {
            code = ReadScreenshot(file, image);
            std::fclose(file);
        } else {
            code = ssNoFile;
        }
    }
    if (code != ssShown)
        ShowFallback(image, code);
    return code;
}

} // namespace

int Screenshot(unsigned op, TImage *image, int value, const QString &name, const char *key)
{
    switch (op) {
    case ssInit:
        SharedBitmap();
        return 0;
    case ssSwitch:
        loadSwitch = value;
        return 0;
    case ssShow:
        shownCode = Show(image, name, key);
        return shownCode;
    default:
        return 0;
    }
}

int ScreenshotShownCode()
{
    return shownCode;
}
