#include "EditLock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int editLockFd = -1; // held open for the whole run: closing it would drop the lock
QByteArray editLockPath; // absolute: a file dialog may have moved the current folder since

// True while the name leads to the open file.
bool NamesOpenFile(const QByteArray &path, int fd)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

// The lock is a record lock on the file's first byte. Wine places a Windows program's
// LockFileEx as a record lock too, and the two kinds meet, so a Windows and a Linux editor
// on one folder keep each other out (a flock would never meet it). It is held by the open
// file, not the process, and goes with the last descriptor, also when the program is killed.
bool LockFirstByte(int fd)
{
    struct flock firstByte = {};
    firstByte.l_type = F_WRLCK;
    firstByte.l_whence = SEEK_SET;
    firstByte.l_start = 0;
    firstByte.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &firstByte) == 0;
}

} // namespace

EditLock TakeEditLock(const QString &lockFileName)
{
    ReleaseEditLock();
    const QByteArray path = QFile::encodeName(QFileInfo(lockFileName).absoluteFilePath());
    // An editor that ends unlinks the lock file while it still holds it. Whoever opened the
    // file before that and locks it after holds a name no longer in the folder: that lock
    // counts for nothing, and the file the name now leads to is locked afresh.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return EditLock::Unavailable;
        if (!LockFirstByte(fd)) {
            const bool busy = errno == EAGAIN || errno == EACCES;
            ::close(fd);
            return busy ? EditLock::Busy : EditLock::Unavailable;
        }
        if (NamesOpenFile(path, fd)) {
            editLockFd = fd;
            editLockPath = path;
            return EditLock::Taken;
        }
        ::close(fd);
    }
    return EditLock::Unavailable;
}

void ReleaseEditLock()
{
    if (editLockFd >= 0) {
        // Unlinked while still held, and only while the name still leads to this file, so no
        // editor ever locks a file that has left the folder and believes it holds it.
        if (NamesOpenFile(editLockPath, editLockFd))
            ::unlink(editLockPath.constData());
        ::close(editLockFd);
    }
    editLockFd = -1;
    editLockPath.clear();
}
