// The program's icon: the skin's gold-rimmed maroon disc with a gold "S", drawn at every size
// Windows asks for, and written as one .ico file with a PNG picture per size.

#include "Pictures.h"
#include "SkinStyle.h"

#include <QBuffer>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF disc(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    QRadialGradient face(disc.center(), s * 0.5, QPointF(s * 0.35, s * 0.3));
    face.setColorAt(0, QColor(SkinColour::MaroonLight));
    face.setColorAt(1, QColor(SkinColour::MaroonDeep));
    painter.setPen(QPen(QColor(SkinColour::Gold), qMax(1.0, s / 16)));
    painter.setBrush(face);
    painter.drawEllipse(disc);
    // The letter as a path scaled to the disc, so every size gets the same shape.
    QFont font = ArialFont(100, true, true);
    QPainterPath letter;
    letter.addText(0, 0, font, u"S"_s);
    const QRectF bounds = letter.boundingRect();
    const qreal scale = s * 0.62 / bounds.height();
    painter.translate(s / 2 - bounds.center().x() * scale, s / 2 - bounds.center().y() * scale);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(SkinColour::PaperShadow));
    const qreal shadow = qMax(1.0, s / 32) / scale; // at least a pixel, at every size
    painter.drawPath(letter.translated(shadow, shadow));
    painter.setBrush(QColor(SkinColour::GoldLight));
    painter.drawPath(letter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void AppendLittleEndian16(QByteArray &bytes, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&le), 2);
}

void AppendLittleEndian32(QByteArray &bytes, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&le), 4);
}

} // namespace

QByteArray EncodeProgramIcon()
{
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    std::vector<QByteArray> pictures;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        DrawIcon(size).save(&buffer, "PNG");
        pictures.push_back(png);
    }
    QByteArray ico;
    AppendLittleEndian16(ico, 0); // reserved
    AppendLittleEndian16(ico, 1); // an icon, not a cursor
    AppendLittleEndian16(ico, quint16(pictures.size()));
    quint32 offset = 6 + 16 * quint32(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        ico.append(char(sizes[i] == 256 ? 0 : sizes[i])); // width and height, 0 meaning 256
        ico.append(char(sizes[i] == 256 ? 0 : sizes[i]));
        ico.append(char(0)); // no palette
        ico.append(char(0));
        AppendLittleEndian16(ico, 1);  // planes
        AppendLittleEndian16(ico, 32); // bits per pixel
        AppendLittleEndian32(ico, quint32(pictures[i].size()));
        AppendLittleEndian32(ico, offset);
        offset += quint32(pictures[i].size());
    }
    for (const QByteArray &png : pictures)
        ico += png;
    return ico;
}

QByteArray EncodeVolumeIcon()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DrawIcon(128).save(&buffer, "PNG");
    return png;
}
