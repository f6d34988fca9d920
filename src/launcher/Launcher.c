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
 * lies (its folder is the CD folder). Any failure ends the launcher with a German message on
 * standard error and exit status 127; nothing unpacked from a damaged file is run (xz checks
 * every part).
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
#include <unistd.h>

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

/* A memory file for the program: one that may be executed where the kernel asks for that. */
static int MemoryFile(void)
{
    int fd = memfd_create("spieldex", MFD_CLOEXEC | MFD_EXEC);
    if (fd < 0 && errno == EINVAL)
        fd = memfd_create("spieldex", MFD_CLOEXEC);
    if (fd < 0)
        Fail("kein Speicher für das Programm", strerror(errno));
    return fd;
}

static void ReadAt(int file, void *buffer, size_t size, off_t at)
{
    if (pread(file, buffer, size, at) != (ssize_t)size)
        Fail("die Programmdatei ist nicht lesbar", strerror(errno));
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
        Fail("die Programmdatei ist nicht lesbar", strerror(errno));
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

    const int program = MemoryFile();
    if (ftruncate(program, (off_t)programSize) != 0)
        Fail("kein Speicher für das Programm", strerror(errno));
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
    for (unsigned long long position = 0; position < packedSize && !readError;) {
        const size_t want = packedSize - position < kReadChunk ? (size_t)(packedSize - position) : kReadChunk;
        const ssize_t got = pread(file, packed + position, want, (off_t)(start + position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            readError = got < 0 ? strerror(errno) : "zu kurz";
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
    extern char **environ;
    fexecve(program, argv, environ);
    Fail("das Programm ist nicht ausführbar", strerror(errno));
    return 127;
}
