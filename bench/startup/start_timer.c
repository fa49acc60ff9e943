// Times the starts of programs directly, with nothing between the clock and the program:
// forks and execs each command in turn, waits for it with wait4, and takes its wall time
// on the monotonic clock, from before the fork to wait4's return, and its peak memory
// (ru_maxrss) from wait4's rusage. The commands are interleaved, round after round, in
// order and then backwards, so that a change in the machine's load reaches each alike and
// none always starts right after the same other one. Before each start it sleeps SETTLE
// seconds, so that the start finds the machine (and an X server) idle.
// Prints a line for each command, in the order given: the median wall time in
// microseconds, the median peak RSS in KiB, and the medians of the two over the first
// command's in the same round. Taken round by round, the ratios keep what a change in
// the load does to both sides out, which the ratio of the medians does not.
// A command that fails stops it: its output, like every run's, is in OUTPUT.
// Usage: start_timer RUNS WARM_UP SETTLE OUTPUT -- [NAME=VALUE...] PROGRAM [ARGUMENT...]
//        [-- COMMAND...]...
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxCommands = 16, kMaxRuns = 100000 };

struct Command {
  char** assignments;  // NAME=VALUE, put into the child's environment
  int assignment_count;
  char** argv;  // the program and its arguments, ending in NULL
};

// Of one command, a figure for each measured round.
struct Figures {
  double* wall_us;
  double* rss_kib;
  double* wall_ratio;  // against the first command's in the same round
  double* rss_ratio;
};

static void Usage(const char* self) {
  fprintf(stderr,
          "usage: %s RUNS WARM_UP SETTLE OUTPUT -- [NAME=VALUE...] PROGRAM [ARGUMENT...] "
          "[-- COMMAND...]...\n",
          self);
  exit(2);
}

static long long Microseconds(const struct timespec* t) {
  return (long long)t->tv_sec * 1000000 + t->tv_nsec / 1000;
}

static void Sleep(double seconds) {
  struct timespec rest = {(time_t)seconds, (long)((seconds - (time_t)seconds) * 1e9)};
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

// The words of one command, ending in NULL: the assignments, then the program.
static int ReadCommand(char** words, struct Command* command) {
  int count = 0;
  while (words[count] != NULL && strchr(words[count], '=') != NULL) ++count;
  if (words[count] == NULL) return 0;
  *command = (struct Command){words, count, words + count};
  return 1;
}

// In the child: the output to OUTPUT, the assignments into the environment, then the
// program. Never returns.
static void Exec(const struct Command* command, const char* output) {
  const int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
  close(fd);
  for (int i = 0; i < command->assignment_count; ++i) {
    if (putenv(command->assignments[i]) != 0) _exit(126);
  }
  execvp(command->argv[0], command->argv);
  fprintf(stderr, "start_timer: %s: %s\n", command->argv[0], strerror(errno));
  _exit(127);
}

// One start of `command`: false when it could not be started or did not exit with 0.
static int Time(const struct Command* command, const char* output, double* wall_us,
                double* rss_kib) {
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) Exec(command, output);
  int status;
  struct rusage usage;
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 0;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  *wall_us = (double)(Microseconds(&end) - Microseconds(&start));
  *rss_kib = (double)usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static int Ascending(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double Median(double* values, int count) {
  qsort(values, (size_t)count, sizeof *values, Ascending);
  return count % 2 ? (double)values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2.0;
}

int main(int argc, char** argv) {
  if (argc < 7 || strcmp(argv[5], "--") != 0) Usage(argv[0]);
  const int runs = atoi(argv[1]), warm_up = atoi(argv[2]);
  const double settle = atof(argv[3]);
  const char* output = argv[4];
  if (runs < 1 || runs > kMaxRuns || warm_up < 0 || settle < 0) Usage(argv[0]);

  struct Command commands[kMaxCommands];
  int count = 0;
  for (int i = 6, first = 6; i <= argc; ++i) {
    if (i < argc && strcmp(argv[i], "--") != 0) continue;
    argv[i] = NULL;  // ends the command's words
    if (count == kMaxCommands || !ReadCommand(argv + first, &commands[count])) Usage(argv[0]);
    ++count;
    first = i + 1;
  }

  struct Figures figures[kMaxCommands];
  for (int c = 0; c < count; ++c) {
    double* all = calloc(4 * (size_t)runs, sizeof(double));
    if (all == NULL) return 1;
    figures[c] = (struct Figures){all, all + runs, all + 2 * runs, all + 3 * runs};
  }

  for (int round = 0; round < warm_up + runs; ++round) {
    for (int step = 0; step < count; ++step) {
      const int c = round % 2 ? count - 1 - step : step;
      double wall_us, rss_kib;
      Sleep(settle);
      if (!Time(&commands[c], output, &wall_us, &rss_kib)) {
        fprintf(stderr, "start_timer: %s failed; its output is in %s\n", commands[c].argv[0],
                output);
        return 1;
      }
      if (round < warm_up) continue;
      figures[c].wall_us[round - warm_up] = wall_us;
      figures[c].rss_kib[round - warm_up] = rss_kib;
    }
    if (round < warm_up) continue;
    for (int c = 0; c < count; ++c) {
      const int run = round - warm_up;
      figures[c].wall_ratio[run] = figures[c].wall_us[run] / figures[0].wall_us[run];
      figures[c].rss_ratio[run] = figures[c].rss_kib[run] / figures[0].rss_kib[run];
    }
  }

  for (int c = 0; c < count; ++c) {
    const struct Figures* f = &figures[c];
    printf("%.0f %.0f %.4f %.4f\n", Median(f->wall_us, runs), Median(f->rss_kib, runs),
           Median(f->wall_ratio, runs), Median(f->rss_ratio, runs));
  }
  return 0;
}
