/* Times a program's start to its first picture: starts the command and polls one pixel of the X
   screen until it has the colour asked for. Prints "ms=<milliseconds from exec>" and "pid=<n>"
   (the program is left running unless --kill), or "timeout" and exits 1.
   Usage: lean_pixelwait X Y RRGGBB TIMEOUT_MS [--kill] -- command [args...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double milliseconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static unsigned long pixel_at(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
}

int main(int argc, char** argv)
{
    if (argc < 7) {
        fprintf(stderr, "usage: %s X Y RRGGBB TIMEOUT_MS [--kill] -- command...\n", argv[0]);
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]);
    const unsigned long want = strtoul(argv[3], NULL, 16);
    const double limit = atof(argv[4]);
    int at = 5, kill_after = 0;
    if (strcmp(argv[at], "--kill") == 0) {
        kill_after = 1;
        ++at;
    }
    if (at >= argc || strcmp(argv[at], "--") != 0 || at + 1 >= argc) {
        fprintf(stderr, "%s: the command follows --\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    fflush(stdout);
    const double start = milliseconds();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[at + 1], argv + at + 1);
        _exit(127);
    }
    for (;;) {
        const unsigned long p = pixel_at(display, x, y);
        const double elapsed = milliseconds() - start;
        if (p == want) {
            printf("ms=%.1f\npid=%d\n", elapsed, (int)child);
            fflush(stdout);
            if (kill_after) {
                kill(child, SIGTERM);
                waitpid(child, NULL, 0);
            }
            return 0;
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            printf("exited (last pixel %06lx)\n", p);
            return 1;
        }
        if (elapsed > limit) {
            printf("timeout (last pixel %06lx)\n", p);
            kill(child, SIGTERM);
            waitpid(child, NULL, 0);
            return 1;
        }
        usleep(500);
    }
}
