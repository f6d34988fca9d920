// shot_quality --scale IN OUT: each picture of IN filled into 320 x 240 as spdexbild scales it,
//   kept in true colour (the input for a quantiser alone, and the reference).
// shot_quality REF TEST: mean PSNR (red, green, blue) and mean SSIM (luma, 8 x 8 windows every
//   4 pixels) of each TEST/<name>.png against REF/<name>.png; prints "psnr ssim count".
#include "ScreenPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Luma of each pixel with the BT.601 weights (0.299, 0.587, 0.114), stored row by row so that
// pixel (x, y) sits at y · width + x, the layout Ssim indexes.
std::vector<double> Luma(const QImage &image)
{
    std::vector<double> y;
    y.reserve(size_t(image.width()) * size_t(image.height()));
    for (int row = 0; row < image.height(); ++row)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, row);
            y.push_back(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c));
        }
    return y;
}

// Both images must have the same size, because b is indexed with a's width. For 320 x 240 the
// windows start every 4 pixels and must fit whole: (240 − 8) / 4 + 1 = 59 rows of (320 − 8) / 4 +
// 1 = 79, so 4661 windows are averaged.
double Ssim(const QImage &a, const QImage &b)
{
    const std::vector<double> ya = Luma(a), yb = Luma(b);
    const int w = a.width(), h = a.height(), n = 8;
    // The stabilising constants for 8-bit values: c1 = 2.55² = 6.5025 and c2 = 7.65² = 58.5225.
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    double sum = 0;
    int windows = 0;
    for (int top = 0; top + n <= h; top += 4)
        for (int left = 0; left + n <= w; left += 4) {
            double ma = 0, mb = 0;
            for (int y = top; y < top + n; ++y)
                for (int x = left; x < left + n; ++x)
                    ma += ya[size_t(y * w + x)], mb += yb[size_t(y * w + x)];
            ma /= n * n, mb /= n * n;
            double va = 0, vb = 0, cov = 0;
            for (int y = top; y < top + n; ++y)
                for (int x = left; x < left + n; ++x) {
                    const double da = ya[size_t(y * w + x)] - ma, db = yb[size_t(y * w + x)] - mb;
                    va += da * da, vb += db * db, cov += da * db;
                }
            // Sample variance and covariance: divided by 63, not by the window's 64 pixels.
            va /= n * n - 1, vb /= n * n - 1, cov /= n * n - 1;
            // SSIM of one window from the two means, the two variances and the covariance.
            // Identical windows give exactly 1.
            sum += (2 * ma * mb + c1) * (2 * cov + c2) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    return sum / windows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Scale mode: every PNG of IN is read, filled to the screen size and written under the same
    // name to OUT, which is created first.
    if (args.size() == 4 && args[1] == u"--scale"_s) {
        QDir().mkpath(args[3]);
        for (const QString &name : QDir(args[2]).entryList({u"*.png"_s}, QDir::Files, QDir::Name)) {
            const PictureRead read = ReadPicture(args[2] + u'/' + name);
            // Either a picture that could not be read or a file that could not be saved stops the
            // run with status 1.
            if (read.image.isNull() || !ScaleToScreen(read.image, Framing::Fill).save(args[3] + u'/' + name, "PNG", 90)) {
                std::fprintf(stderr, "shot_quality: %s: %s\n", qPrintable(name), qPrintable(read.error));
                return 1;
            }
        }
        return 0;
    }
    // Status 2 is kept for a wrong command line. Status 1 is used for bad pictures.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: shot_quality --scale IN OUT | shot_quality REF TEST\n");
        return 2;
    }
    double psnr = 0, ssim = 0;
    int count = 0;
    // Names are taken from REF in name order. Each must exist in TEST with the same size, or the
    // run stops with status 1.
    for (const QString &name : QDir(args[1]).entryList({u"*.png"_s}, QDir::Files, QDir::Name)) {
        const QImage ref(args[1] + u'/' + name), test(args[2] + u'/' + name);
        if (ref.isNull() || test.isNull() || ref.size() != test.size()) {
            std::fprintf(stderr, "shot_quality: %s missing or of another size\n", qPrintable(name));
            return 1;
        }
        psnr += PeakSignalToNoise(ref, test);
        ssim += Ssim(ref, test);
        ++count;
    }
    // An empty REF folder prints nothing and ends with status 1, so no division by zero count
    // happens.
    if (count == 0)
        return 1;
    // One line, for example "38.51 0.9712 20": mean PSNR to two decimals, mean SSIM to four, then
    // the number of pairs.
    std::printf("%.2f %.4f %d\n", psnr / count, ssim / count, count);
    return 0;
}
