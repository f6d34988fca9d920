#pragma once

#include <QStringList>

// The info dialog's 36 fixed lines: the program's name and version, the credits with the
// libraries' own version and copyright lines, and the thanks.
QStringList InfoLines();
