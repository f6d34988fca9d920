#pragma once

#include <QString>

// What the tests do to files in the system's own terms: a file made read-only (its owner's
// write permission taken away, or Windows' read-only attribute set), and asked for.
void SetReadOnly(const QString &path, bool readOnly);
bool IsReadOnly(const QString &path);

// Ends the test program with the suite's result once it has been printed. On Windows the
// process ends at once: GoogleTest's watcher threads for its thread-local values and
// mingw-w64's pthread keys can deadlock in the handlers that run at exit, after every result
// is out. Elsewhere main returns as usual, so leak checks at exit still run.
int EndTestProgram(int status);
