/* frame_probe: starts a program on an X display and reports, from the X server's own events,
 * when its first frame shows; then, screen by screen, how much it does while left alone.
 *
 *   frame_probe [--settle S] [--sample S] [--step NAME=ACTIONS]... -- PROGRAM [ARGS...]
 *
 * Every window made on the display gets an XDamage object; the first frame is the first
 * damage to a mapped window after which that window holds a picture (more than one colour:
 * a window's plain background is not a frame). The clock starts at fork().
 *
 * After the first frame and SETTLE seconds (default 1) it prints
 *   first_frame_ms=... map_ms=... vmhwm_kib=...
 * then, for each step: does its ACTIONS (comma separated: key:KEYSYM, click:X:Y in the
 * window's pixels, wait:SECONDS), waits SETTLE seconds and samples SAMPLE seconds (default 0:
 * no steps sampled), printing
 *   idle screen=NAME cpu_percent=... redraws_per_s=... wakes_per_s=...
 * CPU is the process's user+system time; redraws are damage reports on its windows (each
 * report taken away at once, so one report is one drawing); wakes are the context switches
 * of its threads (of one that ended meanwhile, those seen before it ended). Keys and clicks go through XTEST to the largest mapped window.
 * Exits 1 when no frame shows within 20 seconds or the program ends first. */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_WINDOWS 256
#define MAX_STEPS 16

struct Tracked {
    Window window;
    Damage damage;
    int mapped;
};

static struct Tracked windows[MAX_WINDOWS];
static int windowCount;
static int damageEvent;
static long redraws;
static double firstFrame = -1.0;
static double mapTime = -1.0;
static double startMs;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* windows vanish while we look at them */
}

static struct Tracked* find(Window w) {
    for (int i = 0; i < windowCount; ++i) {
        if (windows[i].window == w) {
            return &windows[i];
        }
    }
    return NULL;
}

static void track(Display* d, Window w) {
    if (find(w) != NULL || windowCount == MAX_WINDOWS) {
        return;
    }
    windows[windowCount].window = w;
    windows[windowCount].damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    windows[windowCount].mapped = 0;
    XSelectInput(d, w, StructureNotifyMask);
    ++windowCount;
}

/* More than one colour in the window: something was drawn beyond a background fill. */
static int has_picture(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) {
        return 0;
    }
    XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (img == NULL) {
        return 0;
    }
    int found = 0;
    const unsigned long first = XGetPixel(img, 0, 0);
    for (int y = 0; y < a.height && !found; y += 2) {
        for (int x = 0; x < a.width && !found; x += 2) {
            found = XGetPixel(img, x, y) != first;
        }
    }
    XDestroyImage(img);
    return found;
}

static Window pendingCheck = None; /* a damaged mapped window not yet looked at */
static double pendingAt;

static void handle(Display* d, XEvent* e) {
    if (e->type == CreateNotify) {
        track(d, e->xcreatewindow.window);
    } else if (e->type == MapNotify) {
        struct Tracked* t = find(e->xmap.window);
        if (t != NULL) {
            t->mapped = 1;
            if (mapTime < 0.0) {
                mapTime = now_ms() - startMs;
            }
        }
    } else if (e->type == UnmapNotify) {
        struct Tracked* t = find(e->xunmap.window);
        if (t != NULL) {
            t->mapped = 0;
        }
    } else if (e->type == damageEvent + XDamageNotify) {
        const XDamageNotifyEvent* de = (const XDamageNotifyEvent*)e;
        XDamageSubtract(d, de->damage, None, None);
        ++redraws;
        struct Tracked* t = find(de->drawable);
        if (firstFrame < 0.0 && t != NULL && t->mapped) {
            pendingCheck = t->window;
            pendingAt = now_ms() - startMs;
        }
    }
}

/* Handles events for up to `ms` milliseconds (or until the first frame when `untilFrame`).
 * A window is looked at (a costly image read) only once the events that came are all
 * handled, so that reading one never delays the time taken of the next. */
static void pump(Display* d, double ms, int untilFrame) {
    const double end = now_ms() + ms;
    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            handle(d, &e);
        }
        if (pendingCheck != None) {
            const Window w = pendingCheck;
            pendingCheck = None;
            if (firstFrame < 0.0 && has_picture(d, w)) {
                firstFrame = pendingAt;
            }
        }
        if (untilFrame && firstFrame >= 0.0) {
            return;
        }
        const double left = end - now_ms();
        if (left <= 0.0) {
            return;
        }
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, left < 50.0 ? (int)left + 1 : 50);
    }
}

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
    long utime = 0, stime = 0;
    /* After ") ": state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime */
    if (p == NULL ||
        sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2) {
        return -1;
    }
    return utime + stime;
}

static long status_field(const char* path, const char* field) {
    FILE* f = fopen(path, "r");
    if (f == NULL) {
        return 0;
    }
    char line[256];
    long value = 0;
    const size_t len = strlen(field);
    while (fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, field, len) == 0) {
            value = strtol(line + len, NULL, 10);
        }
    }
    fclose(f);
    return value;
}

/* Context switches of each thread of the process, by thread id. */
#define MAX_THREADS 128
struct Switches {
    int count;
    long tid[MAX_THREADS];
    long switches[MAX_THREADS];
};

static void read_switches(pid_t pid, struct Switches* out) {
    out->count = 0;
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    if (dir == NULL) {
        return;
    }
    struct dirent* ent;
    while ((ent = readdir(dir)) != NULL && out->count < MAX_THREADS) {
        if (ent->d_name[0] == '.') {
            continue;
        }
        const long tid = strtol(ent->d_name, NULL, 10);
        char status[96];
        snprintf(status, sizeof status, "/proc/%d/task/%ld/status", (int)pid, tid);
        out->tid[out->count] = tid;
        out->switches[out->count] = status_field(status, "voluntary_ctxt_switches:") +
                                    status_field(status, "nonvoluntary_ctxt_switches:");
        ++out->count;
    }
    closedir(dir);
}

/* Switches between two readings: threads that ended in between count up to the first one,
 * new threads from zero. */
static long switches_between(const struct Switches* a, const struct Switches* b) {
    long total = 0;
    for (int i = 0; i < b->count; ++i) {
        long before = 0;
        for (int j = 0; j < a->count; ++j) {
            if (a->tid[j] == b->tid[i]) {
                before = a->switches[j];
            }
        }
        total += b->switches[i] - before;
    }
    return total;
}

static Window main_window(Display* d) {
    Window best = None;
    long bestArea = -1;
    for (int i = 0; i < windowCount; ++i) {
        XWindowAttributes a;
        if (windows[i].mapped && XGetWindowAttributes(d, windows[i].window, &a) &&
            a.map_state == IsViewable && (long)a.width * a.height > bestArea) {
            bestArea = (long)a.width * a.height;
            best = windows[i].window;
        }
    }
    return best;
}

static void act(Display* d, const char* action) {
    Window w = main_window(d);
    if (w == None) {
        fprintf(stderr, "frame_probe: no window for %s\n", action);
        return;
    }
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
    if (strncmp(action, "key:", 4) == 0) {
        const KeySym sym = XStringToKeysym(action + 4);
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (sym == NoSymbol || code == 0) {
            fprintf(stderr, "frame_probe: unknown key %s\n", action + 4);
            return;
        }
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
        XTestFakeMotionEvent(d, -1, rx + a.width / 2, ry + a.height / 2, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
    } else if (strncmp(action, "click:", 6) == 0) {
        int x = 0, y = 0;
        if (sscanf(action + 6, "%d:%d", &x, &y) != 2) {
            fprintf(stderr, "frame_probe: bad click %s\n", action);
            return;
        }
        XTestFakeMotionEvent(d, -1, rx + x, ry + y, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
    } else if (strncmp(action, "wait:", 5) == 0) {
        XFlush(d);
        pump(d, atof(action + 5) * 1000.0, 0);
    } else {
        fprintf(stderr, "frame_probe: unknown action %s\n", action);
    }
    XFlush(d);
}

static void finish(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            return;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char** argv) {
    double settle = 1.0;
    double sample = 0.0;
    const char* steps[MAX_STEPS];
    int stepCount = 0;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
            settle = atof(argv[++i]);
        } else if (strcmp(argv[i], "--sample") == 0 && i + 1 < argc) {
            sample = atof(argv[++i]);
        } else if (strcmp(argv[i], "--step") == 0 && i + 1 < argc && stepCount < MAX_STEPS) {
            steps[stepCount++] = argv[++i];
        } else {
            break;
        }
    }
    if (i + 1 >= argc || strcmp(argv[i], "--") != 0) {
        fprintf(stderr,
                "usage: frame_probe [--settle S] [--sample S] [--step NAME=ACTIONS]... -- "
                "PROGRAM [ARGS...]\n");
        return 2;
    }
    char** program = argv + i + 1;
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "frame_probe: no display\n");
        return 2;
    }
    int damageError = 0;
    int major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError) ||
        !XTestQueryExtension(d, &xtestEvent, &xtestError, &major, &minor)) {
        fprintf(stderr, "frame_probe: the display has no DAMAGE or XTEST extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    startMs = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(d));
        execvp(program[0], program);
        _exit(127);
    }
    while (firstFrame < 0.0 && now_ms() - startMs < 20000.0) {
        pump(d, 20.0, 1);
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "frame_probe: %s ended before its first frame\n", program[0]);
            return 1;
        }
    }
    if (firstFrame < 0.0) {
        fprintf(stderr, "frame_probe: no frame within 20 s\n");
        finish(pid);
        return 1;
    }
    pump(d, settle * 1000.0, 0);
    char status[64];
    snprintf(status, sizeof status, "/proc/%d/status", (int)pid);
    printf("first_frame_ms=%.1f map_ms=%.1f vmhwm_kib=%ld\n", firstFrame, mapTime,
           status_field(status, "VmHWM:"));
    fflush(stdout);
    if (sample > 0.0) {
        for (int s = 0; s < stepCount; ++s) {
            char buf[1024];
            snprintf(buf, sizeof buf, "%s", steps[s]);
            char* actions = strchr(buf, '=');
            if (actions != NULL) {
                *actions++ = 0;
                for (char* a = strtok(actions, ","); a != NULL; a = strtok(NULL, ",")) {
                    act(d, a);
                }
            }
            pump(d, settle * 1000.0, 0);
            const long c0 = cpu_ticks(pid);
            struct Switches w0, w1;
            read_switches(pid, &w0);
            const long r0 = redraws;
            pump(d, sample * 1000.0, 0);
            const long c1 = cpu_ticks(pid);
            read_switches(pid, &w1);
            const double cpu =
                c0 >= 0 && c1 >= 0 ? 100.0 * (double)(c1 - c0) / sysconf(_SC_CLK_TCK) / sample : -1;
            printf("idle screen=%s cpu_percent=%.2f redraws_per_s=%.2f wakes_per_s=%.1f\n", buf,
                   cpu, (double)(redraws - r0) / sample, (double)switches_between(&w0, &w1) / sample);
            fflush(stdout);
        }
        printf("vmhwm_end_kib=%ld\n", status_field(status, "VmHWM:"));
    }
    finish(pid);
    XCloseDisplay(d);
    return 0;
}
