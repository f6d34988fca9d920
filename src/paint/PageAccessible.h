#pragma once

#include <QStringList>

class QAccessibleEvent;
class TImage;

// The review page as a screen reader hears it: one interface for the drawn page, whose name
// and text are the page in reading order, made from what the renderers show now.

// The page's lines in reading order: the title; each fact and hardware line after its label;
// the heading; each rating ("Grafik: 56 von 100", "Grafik: keine Wertung"); the overall
// rating; the badges by name; the picture ("Bildschirmfoto: TITEL", "Kein Bild vorhanden").
QStringList ReviewPageLines();

// Makes `page` (the picture the page is drawn into) the page's interface. Call it before the
// page is first shown; nullptr when the picture goes.
void MarkReviewPage(TImage *page);

// After the page was drawn with its picture and badges: where its text changed and the page
// shows, tells screen readers (its name and its text changed). Without an active screen
// reader it costs nothing.
void ReviewPageShown();

// Where the page's announcements go: Qt's accessibility while a screen reader listens (the
// default, nullptr), or a listener of a test's, which hears them whether a reader listens or not.
using ReaderListener = void (*)(QAccessibleEvent *event);
void SetReaderListener(ReaderListener listener);
