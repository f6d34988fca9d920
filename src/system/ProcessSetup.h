#pragma once

#include <QString>

// What the process sets up before the window framework starts, in the program's folder:
// on Linux the CD's own font configuration and its name in process lists; on Windows no
// system box asking for a disc when a drive is empty.
void PrepareProcess(const QString &programFolder);
