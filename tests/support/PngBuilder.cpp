/*
 * Builds PNG files from parts, each made to the byte so tests can assemble valid or deliberately
 * broken files. PngFile joins the signature, an IHDR from a PngHeader, an optional PLTE, one IDAT
 * and IEND. The IDAT's pixel data comes from a sample function that is called per pixel and packed
 * to the header's bit depth. DamagedPngVariants takes a finished file and derives truncated and
 * mutated copies, using Chunks to find chunk boundaries.
 */
#include "PngBuilder.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <random>

namespace {

void AppendBigEndian(QByteArray &bytes, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&big), 4);
}

// Colour types 2, 4 and 6 carry several channels; every other value, palette or grey, is treated
// as one.
int Channels(int colourType)
{
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// One filtered row of the pixels x0, x0 + dx, ... of line y, packed most significant bit first.
QByteArray Row(const PngHeader &h, const PngSample &sample, int y, int x0, int dx)
{
    // Each row opens with filter byte 0, meaning no filtering, ahead of its packed samples.
    QByteArray row(1, '\0');
    quint32 bits = 0;
    int count = 0;
    // Keeps only bitDepth low bits of each sample, for example 0xf at depth 4; depth 16 is handled
    // apart so the shift stays small.
    const quint32 mask = h.bitDepth >= 16 ? 0xffffu : (1u << h.bitDepth) - 1;
    for (quint32 x = x0; x < h.width; x += dx) {
        const quint32 value = quint32(sample(int(x), y)) & mask;
        for (int c = 0; c < Channels(h.colourType); ++c) {
            // Only the low count bits of bits matter, so older bits shifted off the top are
            // harmless.
            bits = (bits << h.bitDepth) | value;
            count += h.bitDepth;
            while (count >= 8) {
                count -= 8;
                row.append(char((bits >> count) & 0xff));
            }
        }
    }
    // Pads the last byte with zero bits: at depth 2 with three one-channel pixels, 6 bits remain
    // and are sent as bits << 2.
    if (count > 0)
        row.append(char((bits << (8 - count)) & 0xff));
    return row;
}

} // namespace

quint32 PngCrc(const QByteArray &bytes)
{
    // A 256-entry table built once on first use, then one look-up per byte instead of eight bit
    // steps.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xffffffffu;
    for (char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

QByteArray PngSignature()
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}

QByteArray PngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    AppendBigEndian(chunk, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    chunk += typed;
    AppendBigEndian(chunk, PngCrc(typed));
    return chunk;
}

QByteArray PngHeaderChunk(const PngHeader &h)
{
    QByteArray data;
    AppendBigEndian(data, h.width);
    AppendBigEndian(data, h.height);
    for (quint8 byte : {h.bitDepth, h.colourType, h.compression, h.filter, h.interlace})
        data.append(char(byte));
    return PngChunk("IHDR", data);
}

QByteArray PngPaletteChunk(const QList<QRgb> &colours)
{
    QByteArray data;
    for (QRgb c : colours)
        for (int channel : {qRed(c), qGreen(c), qBlue(c)})
            data.append(char(channel));
    return PngChunk("PLTE", data);
}

QByteArray PngPixelData(const PngHeader &h, const PngSample &sample)
{
    struct Pass {
        int x0, y0, dx, dy;
    };
    static const Pass whole[] = {{0, 0, 1, 1}};
    static const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray raw;
    for (const Pass &p : h.interlace ? QList<Pass>(std::begin(adam7), std::end(adam7))
                                     : QList<Pass>(std::begin(whole), std::end(whole))) {
        // For example, at width 1, the passes starting at columns 4, 2 and 1 are skipped whole.
        if (quint32(p.x0) >= h.width) // a pass without columns has no rows either
            continue;
        for (quint32 y = p.y0; y < h.height; y += p.dy)
            raw += Row(h, sample, int(y), p.x0, p.dx);
    }
    return qCompress(raw).mid(4); // qCompress puts the length before the zlib stream
}

QByteArray PngEndChunk()
{
    return PngChunk("IEND", {});
}

QByteArray PngFile(const PngHeader &header, const QList<QRgb> &palette, const PngSample &sample)
{
    QByteArray file = PngSignature() + PngHeaderChunk(header);
    if (!palette.isEmpty())
        file += PngPaletteChunk(palette);
    return file + PngChunk("IDAT", PngPixelData(header, sample)) + PngEndChunk();
}

namespace {

// The chunks of a PNG after its signature: offset and total size (length, type, data, CRC).
std::vector<std::pair<qsizetype, qsizetype>> Chunks(const QByteArray &png)
{
    std::vector<std::pair<qsizetype, qsizetype>> chunks;
    // Stops once fewer than 12 bytes remain, too few for a length, type and CRC; each step jumps
    // by the stored length plus 12.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype size = 12 + qFromBigEndian<quint32>(png.constData() + at);
        chunks.push_back({at, size});
        at += size;
    }
    return chunks;
}

} // namespace

std::vector<QByteArray> DamagedPngVariants(const QByteArray &valid, int mutations, unsigned seed)
{
    std::vector<QByteArray> variants;
    // Every prefix from empty up to one byte short of the whole file, so valid.size() truncations
    // come first.
    for (qsizetype cut = 0; cut < valid.size(); ++cut)
        variants.push_back(valid.left(cut));
    std::mt19937 random(seed);
    const auto chunks = Chunks(valid);
    // A file too short to hold one chunk gets only the truncations.
    if (chunks.empty())
        return variants;
    // Gives 0 to below-1, and a count of 0 or less acts as 1 and gives 0.
    const auto pick = [&random](qsizetype below) { return qsizetype(random() % quint32(std::max<qsizetype>(below, 1))); };
    for (int m = 0; m < mutations; ++m) {
        QByteArray bytes = valid;
        // The four kinds of damage take turns, so mutation m gets kind m % 4.
        switch (m % 4) {
        case 0: // bit flips anywhere
            for (int f = 0, flips = 1 + int(pick(8)); f < flips; ++f)
                bytes[pick(bytes.size())] ^= char(1 << pick(8));
            break;
        case 1: { // a chunk's length changed
            const auto &[at, size] = chunks[size_t(pick(qsizetype(chunks.size())))];
            // Shifting right by 0 to 31 bits spreads the new lengths over all magnitudes, from
            // tiny to huge.
            qToBigEndian<quint32>(quint32(random()) >> pick(32), bytes.data() + at);
            break;
        }
        case 2: { // two chunks swapped
            const size_t a = size_t(pick(qsizetype(chunks.size()))), b = size_t(pick(qsizetype(chunks.size())));
            // Ordering the pair lets the splice take the bytes between the two chunks from valid
            // unchanged.
            const auto [first, second] = std::minmax(a, b);
            // With the same chunk picked twice, the variant is an unchanged copy of valid.
            if (first == second)
                break;
            const QByteArray one = valid.mid(chunks[first].first, chunks[first].second);
            const QByteArray two = valid.mid(chunks[second].first, chunks[second].second);
            bytes = valid.left(chunks[first].first) + two
                + valid.mid(chunks[first].first + chunks[first].second,
                            chunks[second].first - chunks[first].first - chunks[first].second)
                + one + valid.mid(chunks[second].first + chunks[second].second);
            break;
        }
        default: { // a chunk's data changed and its CRC made right again
            const auto &[at, size] = chunks[size_t(pick(qsizetype(chunks.size())))];
            // A chunk with no data, such as IEND, is left as it is and still added.
            if (size <= 12)
                break;
            for (int f = 0, flips = 1 + int(pick(4)); f < flips; ++f)
                bytes[at + 8 + pick(size - 12)] ^= char(1 << pick(8));
            // The CRC covers the type and data, starting 4 bytes into the chunk and running size-8
            // bytes; it is written over the chunk's last 4 bytes.
            qToBigEndian<quint32>(PngCrc(bytes.mid(at + 4, size - 8)), bytes.data() + at + size - 4);
            break;
        }
        }
        variants.push_back(bytes);
    }
    return variants;
}
