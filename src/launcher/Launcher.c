/*
 * The CD's Linux program as it lies on the disc: this small launcher, followed by the
 * program itself, xz-compressed in a few parts, an index of the parts and a trailer. A start
 * from a CD costs what it reads: the compressed program is a third of the program's size
 * and is read in one sweep, where the program's own pages would be read piecemeal as they
 * are first touched.
 *
 * The launcher reads the file from front to back and unpacks the parts as their bytes
 * arrive, each on a thread of its own (so a start from the page cache unpacks on all cores),
 * into an anonymous memory file, which it then executes with the same arguments and
 * environment, in the same process; SPIELDEX_PROGRAM_FILE tells the program where it really
 * lies (its folder is the CD folder). Where the system forbids running a memory file
 * (vm.memfd_noexec=2 and the like), the program runs from a private file in the first folder
 * that may hold programs ($XDG_RUNTIME_DIR, $TMPDIR, /tmp, /var/tmp), removed as soon as it
 * is made, so that nothing is left behind even by a crash. Any failure ends the launcher
 * with one German line on standard error and exit status 127; nothing unpacked from a
 * damaged file is run (xz checks every part).
 *
 * Index, just before the trailer: per part, in order, its compressed and its unpacked size,
 * each as 12 decimal digits. Trailer, the file's last 32 bytes: "SPIELDEX", then the offset
 * of the first part and the number of parts, each as 12 decimal digits. The parts follow one
 * another from that offset; unpacked, one another in the program.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <lzma.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "ErrorText.h"

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

enum { kTrailerSize = 32, kEntrySize = 24, kMaxParts = 64, kReadChunk = 256 * 1024, kWriteChunk = 256 * 1024 };
static const unsigned long long kMaxProgram = 1ULL << 30;

static void Fail(const char *what, const char *detail)
{
    fprintf(stderr, "Spieldex kann nicht starten: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    exit(127);
}

/* Fails with the German reason for `error`, the C library's words after it. */
static void FailWith(const char *what, int error)
{
    char reason[256];
    DescribeError(error, reason, sizeof reason);
    Fail(what, reason);
}

static unsigned long long Digits(const char *text, int count)
{
    unsigned long long value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            Fail("die Programmdatei ist beschädigt", "Anhang unlesbar");
        value = value * 10 + (unsigned long long)(text[i] - '0');
    }
    return value;
}

/* What the reader has read so far, shared with the parts' threads. */
static struct {
    pthread_mutex_t lock;
    pthread_cond_t moved;
    unsigned long long read; /* bytes of the packed parts read, from the first part's start */
    int failed;              /* the reader met an error: the parts stop */
} shared = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0, 0};

struct Part {
    const unsigned char *packed; /* the whole of the parts, as read */
    unsigned long long from, size; /* this part's bytes in `packed` */
    unsigned long long at, unpacked; /* where it goes in the program, how big it is */
    int program;                 /* the memory file */
    const char *error;           /* what went wrong, or none */
    pthread_t thread;
};

/* Waits until the reader has read beyond `position` (or is done); how far it has read. */
static unsigned long long WaitBeyond(unsigned long long position, unsigned long long end)
{
    pthread_mutex_lock(&shared.lock);
    while (shared.read <= position && shared.read < end && !shared.failed)
        pthread_cond_wait(&shared.moved, &shared.lock);
    const unsigned long long read = shared.failed ? 0 : shared.read;
    pthread_mutex_unlock(&shared.lock);
    return read;
}

/* Tells the parts' threads how far the reader has read, or that it failed. */
static void Announce(unsigned long long read, int failed)
{
    pthread_mutex_lock(&shared.lock);
    if (failed)
        shared.failed = 1;
    else
        shared.read = read;
    pthread_cond_broadcast(&shared.moved);
    pthread_mutex_unlock(&shared.lock);
}

static void *Unpack(void *argument)
{
    struct Part *part = argument;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_stream_decoder(&stream, UINT64_MAX, 0) != LZMA_OK) {
        part->error = "kein Speicher";
        return NULL;
    }
    unsigned char *out = malloc(kWriteChunk);
    const unsigned long long end = part->from + part->size;
    unsigned long long consumed = part->from, written = 0;
    lzma_ret result = out ? LZMA_OK : LZMA_MEM_ERROR;
    stream.next_out = out;
    stream.avail_out = kWriteChunk;
    while (result == LZMA_OK) {
        if (stream.avail_in == 0 && consumed < end) {
            unsigned long long read = WaitBeyond(consumed, end);
            if (read <= consumed) {
                part->error = "Programmdatei unlesbar";
                break;
            }
            if (read > end)
                read = end;
            stream.next_in = part->packed + consumed;
            stream.avail_in = (size_t)(read - consumed);
            consumed = read;
        }
        result = lzma_code(&stream, consumed < end ? LZMA_RUN : LZMA_FINISH);
        if (stream.avail_out == 0 || result == LZMA_STREAM_END) {
            const size_t size = kWriteChunk - stream.avail_out;
            if (written + size > part->unpacked) {
                result = LZMA_DATA_ERROR;
                break;
            }
            for (size_t done = 0; done < size;) {
                const ssize_t n = pwrite(part->program, out + done, size - done, (off_t)(part->at + written + done));
                if (n <= 0 && errno != EINTR) {
                    part->error = "kein Speicher für das Programm";
                    result = LZMA_MEM_ERROR;
                    break;
                }
                if (n > 0)
                    done += (size_t)n;
            }
            written += size;
            stream.next_out = out;
            stream.avail_out = kWriteChunk;
        }
    }
    lzma_end(&stream);
    free(out);
    if (!part->error && (result != LZMA_STREAM_END || written != part->unpacked))
        part->error = result == LZMA_MEM_ERROR ? "kein Speicher" : "Programm unlesbar";
    return NULL;
}

/* A memory file for the program: one that may be executed where the kernel asks for that.
 * -1 (errno set) where the system gives none; a kernel that forbids executable ones
 * (vm.memfd_noexec=2) refuses MFD_EXEC with EACCES. */
static int MemoryFile(void)
{
    int fd = memfd_create("spieldex", MFD_CLOEXEC | MFD_EXEC);
    if (fd < 0 && errno == EINVAL)
        fd = memfd_create("spieldex", MFD_CLOEXEC);
    return fd;
}

/* The folders a private copy of the program may run from, in the order they are tried. */
static const char *const kPlaceVariables[] = {"XDG_RUNTIME_DIR", "TMPDIR"};
static const char *const kPlaceFolders[] = {"/tmp", "/var/tmp"};
enum { kPlaceCount = 4 };

static const char *Place(int number)
{
    if (number < 2) {
        const char *folder = getenv(kPlaceVariables[number]);
        return folder && folder[0] == '/' ? folder : NULL;
    }
    return kPlaceFolders[number - 2];
}

/* A private file of `size` bytes for the program, already removed from its folder, in the
 * first usable place from `*next` on: a writable folder on a file system that runs programs,
 * with room for it. Opened for reading and writing; -1 when no place is left. */
static int PlaceFile(int *next, unsigned long long size)
{
    for (; *next < kPlaceCount; ++*next) {
        const char *folder = Place(*next);
        struct stat status;
        struct statvfs system;
        char path[4096];
        if (!folder || stat(folder, &status) != 0 || !S_ISDIR(status.st_mode) || access(folder, W_OK | X_OK) != 0
            || statvfs(folder, &system) != 0 || (system.f_flag & ST_NOEXEC)
            || snprintf(path, sizeof path, "%s/spieldex-XXXXXX", folder) >= (int)sizeof path)
            continue;
        const int fd = mkostemp(path, O_CLOEXEC);
        if (fd < 0)
            continue;
        unlink(path);
        if (fchmod(fd, 0700) == 0 && ftruncate(fd, (off_t)size) == 0) {
            /* Room for all of it now, not a full folder found halfway through unpacking. */
            const int reserved = fallocate(fd, 0, 0, (off_t)size);
            if (reserved == 0 || errno == EOPNOTSUPP) {
                ++*next;
                return fd;
            }
        }
        close(fd);
    }
    return -1;
}

/* Runs the program in `fd` with this process's arguments and environment; returns only if
 * the system refused (errno set), with the descriptor that now holds the program. A file
 * written through `fd` is first opened anew for reading alone: the system runs no file that
 * is open for writing. */
static int Run(int fd, int isMemory, char *argv[])
{
    extern char **environ;
    if (!isMemory) {
        char path[64];
        snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        const int reading = open(path, O_RDONLY | O_CLOEXEC);
        if (reading < 0)
            return fd;
        close(fd);
        fd = reading;
    }
    fexecve(fd, argv, environ);
    return fd;
}

/* Copies the program of `size` bytes from `from` to `to`; false on a failure. */
static int CopyProgram(int from, int to, unsigned long long size)
{
    static unsigned char buffer[kWriteChunk];
    for (unsigned long long at = 0; at < size;) {
        const ssize_t got = pread(from, buffer, sizeof buffer, (off_t)at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t n = pwrite(to, buffer + done, (size_t)(got - done), (off_t)(at + (unsigned long long)done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return 0;
            done += n;
        }
        at += (unsigned long long)got;
    }
    return 1;
}

/* No place let the program run: says why, naming what the reader can change. `placeError`
 * is why it did not run from a private file, 0 where no folder could hold one. */
static void FailWithoutPlace(int memoryError, int placeError)
{
    static const char kWhatToDo[] = "Bitte setzen Sie TMPDIR auf einen beschreibbaren Ordner ohne noexec";
    char memory[256], place[256], detail[1024];
    DescribeError(memoryError, memory, sizeof memory);
    if (placeError)
        DescribeError(placeError, place, sizeof place);
    if (placeError)
        snprintf(detail, sizeof detail,
                 "das System lässt es weder aus dem Arbeitsspeicher starten (%s) noch aus einer Datei in einem Ordner "
                 "(%s). %s", memory, place, kWhatToDo);
    else
        snprintf(detail, sizeof detail,
                 "das System verbietet Programme im Arbeitsspeicher (%s), und kein Ordner nimmt es auf "
                 "(XDG_RUNTIME_DIR, TMPDIR, /tmp und /var/tmp sind nicht beschreibbar oder mit noexec eingebunden). %s",
                 memory, kWhatToDo);
    Fail("kein Ort, an dem das Programm laufen darf", detail);
}

static void ReadAt(int file, void *buffer, size_t size, off_t at)
{
    if (pread(file, buffer, size, at) != (ssize_t)size)
        FailWith("die Programmdatei ist nicht lesbar", errno ? errno : EIO);
}

int main(int argc, char *argv[])
{
    (void)argc;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || (size_t)length >= sizeof self - 1)
        Fail("der Pfad der Programmdatei ist nicht zu ermitteln", NULL);
    self[length] = '\0';

    const int file = open(self, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (file < 0 || fstat(file, &status) != 0)
        FailWith("die Programmdatei ist nicht lesbar", errno);
    char trailer[kTrailerSize];
    if (status.st_size < kTrailerSize)
        Fail("die Programmdatei ist beschädigt", "kein Programm angehängt");
    ReadAt(file, trailer, kTrailerSize, status.st_size - kTrailerSize);
    if (memcmp(trailer, "SPIELDEX", 8) != 0)
        Fail("die Programmdatei ist beschädigt", "kein Programm angehängt");
    const unsigned long long start = Digits(trailer + 8, 12);
    const unsigned long long count = Digits(trailer + 20, 12);
    const unsigned long long indexAt = (unsigned long long)status.st_size - kTrailerSize - count * kEntrySize;
    if (count == 0 || count > kMaxParts || (unsigned long long)status.st_size < kTrailerSize + count * kEntrySize
        || start >= indexAt)
        Fail("die Programmdatei ist beschädigt", "Anhang unstimmig");

    char index[kMaxParts * kEntrySize];
    ReadAt(file, index, (size_t)(count * kEntrySize), (off_t)indexAt);
    struct Part parts[kMaxParts];
    unsigned long long packedSize = 0, programSize = 0;
    for (unsigned long long i = 0; i < count; ++i) {
        parts[i] = (struct Part){.from = packedSize,
                                 .size = Digits(index + i * kEntrySize, 12),
                                 .at = programSize,
                                 .unpacked = Digits(index + i * kEntrySize + 12, 12)};
        packedSize += parts[i].size;
        programSize += parts[i].unpacked;
        if (parts[i].size == 0 || parts[i].unpacked == 0 || programSize > kMaxProgram)
            Fail("die Programmdatei ist beschädigt", "Anhang unstimmig");
    }
    if (start + packedSize != indexAt)
        Fail("die Programmdatei ist beschädigt", "Anhang unstimmig");

    /* In memory where the system allows it; else in the first place that takes it. */
    int program = MemoryFile();
    const int inMemory = program >= 0;
    const int memoryError = inMemory ? 0 : errno;
    int nextPlace = 0;
    if (!inMemory && (program = PlaceFile(&nextPlace, programSize)) < 0)
        FailWithoutPlace(memoryError, 0);
    if (inMemory && ftruncate(program, (off_t)programSize) != 0)
        FailWith("kein Speicher für das Programm", errno);
    unsigned char *packed = malloc(packedSize);
    if (!packed)
        Fail("kein Speicher für das Programm", NULL);
    for (unsigned long long i = 0; i < count; ++i) {
        parts[i].packed = packed;
        parts[i].program = program;
        if (pthread_create(&parts[i].thread, NULL, Unpack, &parts[i]) != 0)
            Fail("kein Speicher für das Programm", NULL);
    }

    /* One sweep from front to back, as a drive reads best. */
    posix_fadvise(file, (off_t)start, (off_t)packedSize, POSIX_FADV_SEQUENTIAL);
    const char *readError = NULL;
    char readErrorText[256];
    for (unsigned long long position = 0; position < packedSize && !readError;) {
        const size_t want = packedSize - position < kReadChunk ? (size_t)(packedSize - position) : kReadChunk;
        const ssize_t got = pread(file, packed + position, want, (off_t)(start + position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                DescribeError(errno, readErrorText, sizeof readErrorText);
            readError = got < 0 ? readErrorText : "zu kurz";
            break;
        }
        position += (unsigned long long)got;
        Announce(position, 0);
    }
    if (readError)
        Announce(0, 1);
    const char *unpackError = NULL;
    for (unsigned long long i = 0; i < count; ++i) {
        pthread_join(parts[i].thread, NULL);
        if (parts[i].error && !unpackError)
            unpackError = parts[i].error;
    }
    free(packed);
    close(file);
    if (readError)
        Fail("die Programmdatei ist nicht lesbar", readError);
    if (unpackError)
        Fail("die Programmdatei ist beschädigt", unpackError);

    if (setenv("SPIELDEX_PROGRAM_FILE", self, 1) != 0)
        Fail("kein Speicher für das Programm", NULL);
    program = Run(program, inMemory, argv);
    /* Refused: the program is copied to each place after the one it is in, and run there. */
    const int memoryRefusal = inMemory ? errno : memoryError;
    int refusal = inMemory ? 0 : errno;
    for (int copy; (copy = PlaceFile(&nextPlace, programSize)) >= 0;) {
        errno = 0;
        const int copied = CopyProgram(program, copy, programSize);
        const int copyError = errno;
        close(program);
        if (!copied)
            FailWith("kein Speicher für das Programm", copyError ? copyError : ENOSPC);
        program = Run(copy, 0, argv);
        refusal = errno;
    }
    FailWithoutPlace(memoryRefusal, refusal);
    return 127;
}
