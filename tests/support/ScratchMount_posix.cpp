/*
 * Mounts a 16 MB tmpfs over a fresh temporary folder and can later remount it read-only. When the
 * folder or the mount cannot be made, reason() holds the cause instead. The destructor unmounts
 * before the folder member is destroyed and removed, so the removal runs on the plain folder.
 */
#include "TestFiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

ScratchMount::ScratchMount()
{
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray target = QFile::encodeName(dir_.path());
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=16m") != 0) {
        reason_ = QStringLiteral("mounting a tmpfs is not allowed here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    path_ = dir_.path();
    mounted_ = true;
}

ScratchMount::~ScratchMount()
{
    // MNT_DETACH detaches even while files under the mount are still open, so a test holding a
    // file does not block the unmount.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool ScratchMount::makeReadOnly()
{
    const QByteArray target = QFile::encodeName(dir_.path());
    return ::mount("tmpfs", target.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=16m") == 0;
}
