#pragma once

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>

// Whether a region of a window's picture on a screen of device pixel ratio `ratio` was drawn
// at the screen's pixels or enlarged from a picture of window pixels: of the pairs of
// neighbouring device pixels that take their colour from one window pixel when enlarged
// (sampled at their centres), and that are not both the region's most common colour, the
// share that are equal, on the window pixels' grid that fits best. Enlarged, that is all of them; drawn at the screen's pixels, letters'
// and lines' edges make it far fewer. -1 where the region has no such pair.
inline double EnlargedShare(const QImage &shot, const QRect &windowBox, qreal ratio)
{
    const QRect box = QRect(QPoint(int(std::ceil(windowBox.left() * ratio)), int(std::ceil(windowBox.top() * ratio))),
                            QPoint(int(std::floor((windowBox.right() + 1) * ratio)) - 1,
                                   int(std::floor((windowBox.bottom() + 1) * ratio)) - 1))
        & shot.rect();
    std::map<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto &[colour, count] : counts)
        if (count > most)
            most = count, background = colour;
    // The window pixels' grid may lie anywhere on the device pixels (a widget at 19 window
    // pixels lies at 28.5 device pixels at 1.5): the grid that fits best counts.
    double best = -1;
    for (int phase = 0; phase < 8; ++phase) {
        const auto source = [ratio, phase](int device) { return int(std::floor((device + phase / 8.0) / ratio)); };
        long pairs = 0, equal = 0;
        const auto pair = [&](QPoint a, QPoint b) {
            const QRgb first = shot.pixel(a), second = shot.pixel(b);
            if (first == background && second == background)
                return;
            ++pairs;
            equal += first == second;
        };
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (x < box.right() && source(x) == source(x + 1))
                    pair({x, y}, {x + 1, y});
                if (y < box.bottom() && source(y) == source(y + 1))
                    pair({x, y}, {x, y + 1});
            }
        }
        if (pairs > 0)
            best = std::max(best, double(equal) / double(pairs));
    }
    return best;
}

