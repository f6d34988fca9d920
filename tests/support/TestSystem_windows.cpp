/*
 * Read-only here is the file's read-only attribute, set or replaced by the normal attribute as a
 * whole. EndTestProgram flushes both streams, so every printed result is out before ExitProcess
 * ends the process on the spot.
 */
#include "TestSystem.h"

#include <QDir>

#include <cstdio>

#include <windows.h>

void SetReadOnly(const QString &path, bool readOnly)
{
    SetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                       readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

bool IsReadOnly(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
    // A path whose attributes cannot be read, such as a missing file, counts as not read-only.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

int EndTestProgram(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(UINT(status));
}
