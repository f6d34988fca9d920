#pragma once

#include <QRgb>
#include <QString>

#include <cstdio>

class QImage;

// A screenshot file as the program shows it: a 320 x 240 PNG with an 8-bit palette, not
// interlaced. The decoding on its own, for the screenshot loader (Paintpic) and for the
// tools that only want to know what a file would show.

// What a decoding found; every code but ssShown and ssNoName puts its marker colour on the
// fallback picture.
enum : int {
    ssShown = 0,       // the screenshot shows
    ssNoName = 1,      // the game has no screenshot: bare fallback
    ssNoDecoder = 256, // grey: the decoder could not be set up
    ssNoFile = 257,    // red: the file cannot be opened
    ssNotPng = 258,    // yellow: shorter than the signature, or another signature
    ssWrongKind = 259, // blue: not 320 x 240, 8-bit palette, not interlaced
    ssDamaged = 260,   // purple: the file breaks down after its signature
};

// The marker colour a code puts on the fallback picture (for codes other than ssShown and
// ssNoName).
QRgb MarkerColour(int code);
// What the marker says, as words: "die Bilddatei fehlt", ...
QString MarkerWords(int code);
// The picture place as words, for a screen reader and the web archive: "Bildschirmfoto:
// TITEL", or "Kein Bild vorhanden" with the marker's words where there is one.
QString ScreenshotWords(int code, const QString &title);

// Reads the open file into `bitmap` (made 320 x 240, 8-bit indexed, when it is not) and
// returns ssShown or the code of the first check the file fails. Keeps no state of its own,
// so threads may call it at once, each with a bitmap of its own.
int DecodeScreenshot(std::FILE *file, QImage &bitmap);
// libpng's text for the last file this thread found damaged (libpng prints nothing).
QString ScreenshotDecodeError();
