/* Preloaded into the CD's launcher by tests/cd/launcher_places.sh: refuses to run a memory
 * file, as a security module may, while letting memory files be made; other files run. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int fexecve(int fd, char *const argv[], char *const envp[])
{
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    target[length > 0 ? length : 0] = '\0';
    if (strncmp(target, "/memfd:", 7) == 0) {
        errno = EACCES;
        return -1;
    }
    int (*next)(int, char *const[], char *const[]) = (int (*)(int, char *const[], char *const[]))dlsym(RTLD_NEXT, "fexecve");
    return next(fd, argv, envp);
}
