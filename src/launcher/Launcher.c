/*
 * The CD's Linux program as it lies on the disc: this small launcher, followed by the
 * program itself, xz-compressed, and a trailer. A start from a CD costs what it reads, and
 * the compressed program is a third of the program's size and is read in one sweep, where
 * the program's own pages would be read piecemeal as they are first touched.
 *
 * The launcher unpacks the program into an anonymous memory file and executes that, with
 * the same arguments and environment, in the same process; SPIELDEX_PROGRAM_FILE tells the
 * program where it really lies (its folder is the CD folder). Any failure ends the launcher
 * with a German message on standard error and exit status 127.
 *
 * Trailer, the file's last 32 bytes: "SPIELDEX", then the offset of the compressed program
 * and the size of the unpacked program, each as 12 decimal digits.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <lzma.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

enum { kTrailerSize = 32, kReadChunk = 256 * 1024, kWriteChunk = 1024 * 1024 };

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

/* Writes all of buffer to fd. */
static void WriteAll(int fd, const unsigned char *buffer, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, buffer, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail("kein Speicher für das Programm", strerror(errno));
        buffer += written;
        size -= (size_t)written;
    }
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
    if (status.st_size < kTrailerSize
        || pread(file, trailer, kTrailerSize, status.st_size - kTrailerSize) != kTrailerSize
        || memcmp(trailer, "SPIELDEX", 8) != 0)
        Fail("die Programmdatei ist beschädigt", "kein Programm angehängt");
    const unsigned long long offset = Digits(trailer + 8, 12);
    const unsigned long long unpacked = Digits(trailer + 20, 12);
    const unsigned long long end = (unsigned long long)status.st_size - kTrailerSize;
    if (offset >= end || unpacked == 0)
        Fail("die Programmdatei ist beschädigt", "Anhang unstimmig");
    posix_fadvise(file, (off_t)offset, (off_t)(end - offset), POSIX_FADV_SEQUENTIAL);

    const int program = MemoryFile();
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_stream_decoder(&stream, UINT64_MAX, 0) != LZMA_OK)
        Fail("kein Speicher für das Programm", NULL);
    static unsigned char in[kReadChunk], out[kWriteChunk];
    unsigned long long position = offset, written = 0;
    lzma_ret result = LZMA_OK;
    stream.next_out = out;
    stream.avail_out = sizeof out;
    while (result == LZMA_OK) {
        if (stream.avail_in == 0 && position < end) {
            const size_t want = end - position < sizeof in ? (size_t)(end - position) : sizeof in;
            const ssize_t got = pread(file, in, want, (off_t)position);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                Fail("die Programmdatei ist nicht lesbar", got < 0 ? strerror(errno) : "zu kurz");
            position += (unsigned long long)got;
            stream.next_in = in;
            stream.avail_in = (size_t)got;
        }
        result = lzma_code(&stream, position < end ? LZMA_RUN : LZMA_FINISH);
        if (stream.avail_out == 0 || result == LZMA_STREAM_END) {
            const size_t size = sizeof out - stream.avail_out;
            written += size;
            if (written > unpacked)
                Fail("die Programmdatei ist beschädigt", "Programm zu groß");
            WriteAll(program, out, size);
            stream.next_out = out;
            stream.avail_out = sizeof out;
        }
    }
    lzma_end(&stream);
    close(file);
    if (result != LZMA_STREAM_END || written != unpacked)
        Fail("die Programmdatei ist beschädigt", result == LZMA_MEM_ERROR ? "kein Speicher" : "Programm unlesbar");

    if (setenv("SPIELDEX_PROGRAM_FILE", self, 1) != 0)
        Fail("kein Speicher für das Programm", NULL);
    extern char **environ;
    fexecve(program, argv, environ);
    Fail("das Programm ist nicht ausführbar", strerror(errno));
    return 127;
}
