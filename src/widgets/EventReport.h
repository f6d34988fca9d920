#pragma once

#include <QString>

class QApplication;

// For driving the program from outside, as the real-window tests do: where the environment
// variable SPIELDEX_EVENT_LOG names a file, every change such a driver waits for before its
// next key or click is appended to it as one UTF-8 line, so that it waits for the change
// itself and never for time to pass. Without the variable nothing is written and nothing
// watches. The lines:
//
//   shown|NAME, hidden|NAME   a window (NAME its title, or its object name where it has
//                             none, as a tooltip) or a named widget was shown or hidden
//   painted|TITLE             a window shown was drawn and handed to the window system
//   active|TITLE, inactive|TITLE  a window took the keyboard, or lost it
//   focus|TITLE|WIDGET        the keyboard went to a widget of a window (a button by its
//                             text, another widget by its object name or class)
//   key|KEY, click|TITLE      a key or mouse button let go was handled, with all it set off
//                             but a modal window's own run
//   page|TITEL                the review page was drawn for a game
//   system-dialog|TITLE       the system's own file dialog TITLE was asked for (Windows'
//                             common dialog: its window is the system's, drawn and fed
//                             keys by the system, so nothing above is reported of it)
//   system-dialog-closed|TITLE  it has closed, with a file chosen or none
void StartEventReport(QApplication &app);

// Appends kind|what, where the report runs.
void ReportEvent(const QString &kind, const QString &what);
