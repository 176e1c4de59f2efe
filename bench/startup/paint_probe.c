/* paint_probe: starts a program on an X display and reports when its first picture shows.
 *
 *   paint_probe SETTLE_SECONDS CPU_SECONDS -- PROGRAM [ARGS...]
 *
 * Polls the root window (of $DISPLAY, whose background must be black) until some pixel is not
 * black, then waits SETTLE_SECONDS, samples the program's CPU time over CPU_SECONDS, reads its
 * peak resident memory (VmHWM) and ends it. Prints one line:
 *   first_paint_ms=... vmhwm_kib=... idle_cpu_percent=...
 * Exits 1 when nothing was painted within 20 seconds. */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int painted(Display* d) {
    Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    XImage* img = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (img == NULL) {
        return 0;
    }
    int found = 0;
    const size_t bytes = (size_t)img->bytes_per_line * img->height;
    for (size_t i = 0; i < bytes && !found; ++i) {
        found = img->data[i] != 0;
    }
    XDestroyImage(img);
    return found;
}

/* utime + stime of the process, in clock ticks. */
static long cpu_ticks(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (f == NULL) {
        return -1;
    }
    char buf[4096];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* p = strrchr(buf, ')');
    if (p == NULL) {
        return -1;
    }
    long utime = 0, stime = 0;
    /* After ") ": state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2) {
        return -1;
    }
    return utime + stime;
}

static long vmhwm_kib(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (f == NULL) {
        return -1;
    }
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, "VmHWM:", 6) == 0) {
            kib = strtol(line + 6, NULL, 10);
        }
    }
    fclose(f);
    return kib;
}

int main(int argc, char** argv) {
    if (argc < 5 || strcmp(argv[3], "--") != 0) {
        fprintf(stderr, "usage: paint_probe SETTLE_SECONDS CPU_SECONDS -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const double settle = atof(argv[1]);
    const double cpuSeconds = atof(argv[2]);
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "paint_probe: no display\n");
        return 2;
    }
    if (painted(d)) {
        fprintf(stderr, "paint_probe: the screen is not black before the start\n");
        return 2;
    }
    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    double first = -1.0;
    while (now_ms() - start < 20000.0) {
        if (painted(d)) {
            first = now_ms() - start;
            break;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "paint_probe: %s ended before painting\n", argv[4]);
            return 1;
        }
        usleep(1000);
    }
    int code = 0;
    if (first < 0.0) {
        fprintf(stderr, "paint_probe: nothing painted within 20 s\n");
        code = 1;
    } else {
        usleep((useconds_t)(settle * 1e6));
        const long t0 = cpu_ticks(pid);
        usleep((useconds_t)(cpuSeconds * 1e6));
        const long t1 = cpu_ticks(pid);
        const double cpu = cpuSeconds > 0.0 && t0 >= 0 && t1 >= 0
                               ? 100.0 * (double)(t1 - t0) / sysconf(_SC_CLK_TCK) / cpuSeconds
                               : -1.0;
        printf("first_paint_ms=%.1f vmhwm_kib=%ld idle_cpu_percent=%.2f\n", first, vmhwm_kib(pid),
               cpu);
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        usleep(10000);
    }
    if (pid != 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    /* Let the screen go black again for the next run. */
    for (int i = 0; i < 500 && painted(d); ++i) {
        usleep(2000);
    }
    XCloseDisplay(d);
    return code;
}
