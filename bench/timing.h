// What the process timers share: the clock, the splitting of a command into its words, and
// the medians, one a line in ms, of RUNS times per command laid out command by command.
#ifndef BENCH_TIMING_H
#define BENCH_TIMING_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

// The words of text, split at spaces in place, as a null-terminated argv.
static char** words(char* text) {
    char** argv = calloc(strlen(text) + 1, sizeof *argv);
    int k = 0;
    for (char* w = strtok(text, " "); w; w = strtok(NULL, " ")) argv[k++] = w;
    return argv;
}

static void print_medians(double* t, int n, int runs) {
    for (int i = 0; i < n; ++i) {
        qsort(t + (size_t)i * runs, runs, sizeof *t, compare);
        printf("%.3f\n", t[(size_t)i * runs + runs / 2]);
    }
}

#endif
