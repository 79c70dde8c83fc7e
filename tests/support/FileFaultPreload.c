// Loaded with LD_PRELOAD into a game process by the save tests, to put its writes where a
// test wants them without touching the game:
//   HITCH_SLOW_WRITE_US=N   writes to "*.tmp" files go one byte at a time, N µs apart, so a
//                           kill lands inside a save
//   HITCH_WRITE_FAULT=enospc|erofs with HITCH_WRITE_FAULT_DIR=DIR
//                           writes under DIR fail as on a full disk (enospc), or opening a
//                           file there for writing fails as on a read-only one (erofs)
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static ssize_t (*real_write)(int, const void*, size_t);
static int (*real_open)(const char*, int, ...);
static int (*real_open64)(const char*, int, ...);
static int (*real_openat)(int, const char*, int, ...);
static int (*real_rename)(const char*, const char*);

static const char* env(const char* name) {
    const char* v = getenv(name);
    return v && *v ? v : NULL;
}

static int under_fault_dir(const char* path) {
    const char* dir = env("HITCH_WRITE_FAULT_DIR");
    return dir && path && strncmp(path, dir, strlen(dir)) == 0;
}

static int fd_path(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, out, size - 1);
    if (n < 0) return 0;
    out[n] = 0;
    return 1;
}

static int fault_is(const char* name) {
    const char* f = env("HITCH_WRITE_FAULT");
    return f && strcmp(f, name) == 0;
}

ssize_t write(int fd, const void* buf, size_t count) {
    if (!real_write) real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (fd > 2 && count > 0) {
        char path[4096];
        if (fd_path(fd, path, sizeof path)) {
            if (fault_is("enospc") && under_fault_dir(path)) {
                errno = ENOSPC;
                return -1;
            }
            const char* slow = env("HITCH_SLOW_WRITE_US");
            const size_t len = strlen(path);
            if (slow && len > 4 && strcmp(path + len - 4, ".tmp") == 0) {
                const long us = atol(slow);
                struct timespec pause = {us / 1000000, (us % 1000000) * 1000};
                nanosleep(&pause, NULL);
                return real_write(fd, buf, 1);  // the caller writes the rest in later calls
            }
        }
    }
    return real_write(fd, buf, count);
}

static int refused(const char* path, int flags) {
    if (fault_is("erofs") && (flags & (O_WRONLY | O_RDWR | O_CREAT)) && under_fault_dir(path)) {
        errno = EROFS;
        return 1;
    }
    return 0;
}

#define MODE_ARGUMENT(flags)               \
    mode_t mode = 0;                       \
    if ((flags) & (O_CREAT | O_TMPFILE)) { \
        va_list ap;                        \
        va_start(ap, flags);               \
        mode = (mode_t)va_arg(ap, int);    \
        va_end(ap);                        \
    }

int open(const char* path, int flags, ...) {
    if (!real_open) real_open = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    MODE_ARGUMENT(flags)
    if (refused(path, flags)) return -1;
    return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    if (!real_open64) real_open64 = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
    MODE_ARGUMENT(flags)
    if (refused(path, flags)) return -1;
    return real_open64(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    if (!real_openat) real_openat = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    MODE_ARGUMENT(flags)
    if (refused(path, flags)) return -1;
    return real_openat(dirfd, path, flags, mode);
}

int rename(const char* from, const char* to) {
    if (!real_rename) real_rename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    if (fault_is("erofs") && (under_fault_dir(from) || under_fault_dir(to))) {
        errno = EROFS;
        return -1;
    }
    return real_rename(from, to);
}
