#pragma once

#include <QString>

// While the window framework connects to the screen, its messages are held back: where it
// cannot connect it would end the program with English words and abort(). Instead the
// program then says in one German line on standard error what is missing and what to do,
// and ends with exit status 127, as the CD's launcher does. Once connected, the held-back
// messages go out as they came.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};

// The German line for a screen the framework could not connect to: DISPLAY and
// WAYLAND_DISPLAY as given, `platform` the QT_QPA_PLATFORM asked for, `displayUnreachable`
// whether an X11 connection was tried and failed (what is missing then follows from the two
// variables), `detail` the framework's own words.
QString NoDisplayLine(const QString &display, const QString &waylandDisplay, const QString &platform,
                      bool displayUnreachable, const QString &detail);
