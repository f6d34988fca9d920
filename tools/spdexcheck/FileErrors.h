#pragma once

#include <QString>

class QFileDevice;

// The editors' tools' words for what the system refused: the reason in German (ErrorText.h),
// the system's or Qt's own words after it only as a detail.

// "keine Berechtigung (Permission denied)"; "Systemfehler" for 0.
QString SystemErrorText(int error);

// Why a Qt file failed, in German: the system's error found behind Qt's words where they are
// the C library's, else what kind of step failed, with Qt's words as the detail.
QString FileErrorText(const QFileDevice &file);

// The system's error number for opening the file for reading; 0 when it opens.
int OpenForReadingError(const QString &path);

// Why `path` cannot serve as a folder, in German, naming it: missing, a file, or out of
// reach; empty when it is a folder.
QString NotAFolderText(const QString &path);
