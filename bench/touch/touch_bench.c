// Touch benchmark: what a person feels at the keyboard, KeluText beside the GTK editors that
// are installed (gedit, mousepad, pluma) and a bare WebKitGTK window of ours, all on one Xvfb
// of this program's own. Real key presses go through XTest; a paint is the next damage XDamage
// reports on the screen. Figures: key press to paint in an empty document and at the end of a
// 5 MB source file, Page Down through that file, start-up until the window is settled, a
// second launch until its file is shown, CPU of a focused idle window, and the CPU and paints
// in the 5 s after an open and after a hand-over.
//
// Usage: touch_bench [--wm] [--no-peers | --peer NAME] [--presses N] [--idle SECONDS] KELUTEXT
//                    BARE_WEBKIT
//   --wm runs everything under a window manager (openbox, when installed); --no-peers leaves
//   the GTK editors out (no ratios then), for a quick look; --peer NAME takes that one alone.

#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "procs.h"
#include "samples.h"
#include "screen.h"
#include "session.h"

typedef struct {
  const char* name;
  const char* program;
  int hands_over;  // a second launch gives its file to the first
} Subject;

typedef struct {
  double startup, handover, open;
  Samples key_empty, key_end, page_down;
  double idle_cpu;                   // ms of CPU per second
  double open_cpu, handover_cpu;     // ms of CPU per second over the 5 s after
  int open_paints, handover_paints;  // paints in those 5 s
  int failed;                        // no window showed: no figure counts
} Figures;

typedef struct {
  TouchScreen* screen;
  int presses;
  double idle_s;
  char folder[256], small[300], big[300];
} Bench;

enum { kAfterMs = 5000 };

// A JavaScript source of `bytes` bytes with French comments and strings.
static int write_source(const char* path, long bytes) {
  FILE* file = fopen(path, "w");
  if (!file) return 0;
  for (long i = 0, written = 0; written < bytes; ++i) {
    switch (i % 5) {
      case 0:
        written += fprintf(file, "// Étape %ld : on vérifie que la fenêtre a reçu « prêt ».\n", i);
        break;
      case 1:
        written += fprintf(file, "function étape%ld(fenêtre, délai = %ld) {\n", i, i % 97);
        break;
      case 2:
        written += fprintf(file, "  const message = \"Préparation n° %ld terminée\";\n", i);
        break;
      case 3:
        written += fprintf(file, "  if (fenêtre.prête) return fenêtre.afficher(message);\n");
        break;
      default:
        written += fprintf(file, "  return null;\n}\n\n");
    }
  }
  return fclose(file) == 0;
}

// A fresh home and data folder for each launch: no earlier session is restored.
static void fresh_home(Bench* bench) {
  char command[600];
  snprintf(command, sizeof command, "rm -rf '%s/home' && mkdir -p '%s/home'", bench->folder,
           bench->folder);
  if (system(command) != 0) fprintf(stderr, "touch_bench: cannot clear %s\n", bench->folder);
}

static pid_t launch(const Subject* subject, const char* file) {
  char* argv[] = {(char*)subject->program, (char*)file, NULL};
  return procs_start(argv);
}

// Starts the subject and waits for its window to settle; the time from the start, or -1.
static double start_settled(Bench* bench, const Subject* subject, const char* file, pid_t* pid,
                            Window* window) {
  screen_drain(bench->screen);
  const double started = procs_now_ms();
  *pid = launch(subject, file);
  *window = screen_window_of(bench->screen, *pid, 20000);
  if (!*window) return -1;
  const double last = screen_settle(bench->screen, 10000, 1000, 30000, NULL);
  return last < 0 ? -1 : last - started;
}

// CPU per second of pid's processes and the paints over the next ms.
static double watch(Bench* bench, pid_t pid, double ms, int* paints) {
  const double cpu = procs_tree_cpu_ms(pid);
  const double started = procs_now_ms();
  screen_settle(bench->screen, ms, ms, ms, paints);
  const double elapsed = procs_now_ms() - started;
  return (procs_tree_cpu_ms(pid) - cpu) * 1000.0 / elapsed;
}

static double press(Bench* bench, unsigned long keysym) {
  screen_drain(bench->screen);
  const double pressed = procs_now_ms();
  screen_key(bench->screen, keysym, 1);
  const double painted = screen_next_paint(bench->screen, 2000);
  screen_key(bench->screen, keysym, 0);
  screen_settle(bench->screen, 50, 50, 2000, NULL);
  return painted < 0 ? -1 : painted - pressed;
}

// Types a character and takes it back, over and over.
static void type_keys(Bench* bench, Samples* samples) {
  for (int i = 0; i < bench->presses; ++i) {
    samples_add(samples, press(bench, i % 2 ? XK_BackSpace : XK_x));
  }
}

static void step(const Subject* subject, const char* what) {
  fprintf(stderr, "touch_bench: %s: %s\n", subject->name, what);
}

static void measure(Bench* bench, const Subject* subject, Figures* figures) {
  memset(figures, 0, sizeof *figures);
  step(subject, "start-up");
  fresh_home(bench);
  pid_t pid;
  Window window;
  figures->startup = start_settled(bench, subject, NULL, &pid, &window);
  if (figures->startup < 0) {
    fprintf(stderr, "touch_bench: %s showed no window\n", subject->name);
    figures->failed = 1;
    procs_stop(pid);
    return;
  }
  screen_focus(bench->screen, window);
  step(subject, "typing in an empty document");
  type_keys(bench, &figures->key_empty);
  if (subject->hands_over) {
    // A second launch hands its file to the running instance.
    step(subject, "hand-over");
    screen_drain(bench->screen);
    const double started = procs_now_ms();
    const pid_t second = launch(subject, bench->small);
    const double shown = screen_settle(bench->screen, 5000, 300, 10000, NULL);
    figures->handover = shown < 0 ? -1 : shown - started;
    procs_wait(second, 5000);
    figures->handover_cpu = watch(bench, pid, kAfterMs, &figures->handover_paints);
    window = screen_window_of(bench->screen, pid, 1000);
    screen_focus(bench->screen, window);
  }
  step(subject, "idle");
  figures->idle_cpu = watch(bench, pid, bench->idle_s * 1000, NULL);
  procs_stop(pid);

  fresh_home(bench);
  step(subject, "the 5 MB file");
  figures->open = start_settled(bench, subject, bench->big, &pid, &window);
  if (figures->open < 0) {
    procs_stop(pid);
    return;
  }
  figures->open_cpu = watch(bench, pid, kAfterMs, &figures->open_paints);
  screen_focus(bench->screen, window);
  screen_tap(bench->screen, XK_End, 1);
  type_keys(bench, &figures->key_end);
  screen_tap(bench->screen, XK_Home, 1);
  for (int i = 0; i < bench->presses; ++i) {
    samples_add(&figures->page_down, press(bench, XK_Page_Down));
  }
  procs_stop(pid);
}

static void print_row(const char* what, const Subject* subjects, int count, const Figures* figures,
                      double (*pick)(const Figures*), int hand_over, const char* unit) {
  printf("%-44s", what);
  for (int i = 0; i < count; ++i) {
    if ((hand_over && !subjects[i].hands_over) || figures[i].failed) {
      printf(" %14s", "-");
      continue;
    }
    printf(" %11.1f %-2s", pick(&figures[i]), unit);
  }
  printf("\n");
}

static double key_empty_median(const Figures* f) {
  return samples_median(&f->key_empty);
}
static double key_empty_p95(const Figures* f) {
  return samples_p95(&f->key_empty);
}
static double key_end_median(const Figures* f) {
  return samples_median(&f->key_end);
}
static double key_end_p95(const Figures* f) {
  return samples_p95(&f->key_end);
}
static double page_down_median(const Figures* f) {
  return samples_median(&f->page_down);
}
static double page_down_p95(const Figures* f) {
  return samples_p95(&f->page_down);
}
static double startup(const Figures* f) {
  return f->startup;
}
static double handover(const Figures* f) {
  return f->handover;
}
static double open_5mb(const Figures* f) {
  return f->open;
}
static double idle_cpu(const Figures* f) {
  return f->idle_cpu;
}
static double open_cpu(const Figures* f) {
  return f->open_cpu;
}
static double open_paints(const Figures* f) {
  return f->open_paints;
}
static double handover_cpu(const Figures* f) {
  return f->handover_cpu;
}
static double handover_paints(const Figures* f) {
  return f->handover_paints;
}

typedef struct {
  const char* what;
  double (*pick)(const Figures*);
  int hand_over;  // a figure of the hand-over
  const char* unit;
  double goal;          // the ratio KeluText must keep to the peers
  int against_slowest;  // else the fastest
} Row;

int main(int argc, char** argv) {
  Bench bench = {.presses = 200, .idle_s = 30};
  int with_manager = 0, with_peers = 1, at = 1;
  const char* only_peer = NULL;
  for (; at < argc && strncmp(argv[at], "--", 2) == 0; ++at) {
    if (strcmp(argv[at], "--wm") == 0)
      with_manager = 1;
    else if (strcmp(argv[at], "--no-peers") == 0)
      with_peers = 0;
    else if (strcmp(argv[at], "--peer") == 0 && at + 1 < argc)
      only_peer = argv[++at];
    else if (strcmp(argv[at], "--presses") == 0 && at + 1 < argc)
      bench.presses = atoi(argv[++at]);
    else if (strcmp(argv[at], "--idle") == 0 && at + 1 < argc)
      bench.idle_s = atof(argv[++at]);
    else
      break;
  }
  if (argc - at != 2) {
    fputs(
        "usage: touch_bench [--wm] [--no-peers | --peer NAME] [--presses N] [--idle SECONDS] "
        "KELUTEXT "
        "BARE_WEBKIT\n",
        stderr);
    return 2;
  }
  char kelutext[4096], bare[4096];
  if (!realpath(argv[at], kelutext) || !realpath(argv[at + 1], bare)) {
    fputs("touch_bench: KELUTEXT or BARE_WEBKIT not found\n", stderr);
    return 2;
  }
  Subject subjects[5] = {{"kelutext", kelutext, 1}, {"bare webkit", bare, 0}};
  int count = 2;
  const char* peers[] = {"gedit", "mousepad", "pluma"};
  static char paths[3][64];
  for (int i = 0; with_peers && i < 3; ++i) {
    if (only_peer && strcmp(only_peer, peers[i]) != 0) continue;
    snprintf(paths[i], sizeof paths[i], "/usr/bin/%s", peers[i]);
    if (access(paths[i], X_OK) == 0) subjects[count++] = (Subject){peers[i], paths[i], 1};
  }

  snprintf(bench.folder, sizeof bench.folder, "/tmp/kelutext-touch-%d", (int)getpid());
  mkdir(bench.folder, 0700);
  snprintf(bench.small, sizeof bench.small, "%s/notes.txt", bench.folder);
  snprintf(bench.big, sizeof bench.big, "%s/big.js", bench.folder);
  FILE* small = fopen(bench.small, "w");
  if (!small || fputs("Quelques notes.\nUne deuxième ligne.\n", small) < 0 || fclose(small)) {
    return 1;
  }
  if (!write_source(bench.big, 5L << 20)) return 1;
  char home[300];
  snprintf(home, sizeof home, "%s/home", bench.folder);
  setenv("HOME", home, 1);
  setenv("APPDATA", home, 1);
  setenv("XDG_CONFIG_HOME", home, 1);
  setenv("XDG_DATA_HOME", home, 1);
  setenv("XDG_CACHE_HOME", home, 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);
  setenv("NO_AT_BRIDGE", "1", 1);

  Session session;
  if (!session_start(&session, with_manager)) {
    fputs("touch_bench: cannot start Xvfb (or the window manager)\n", stderr);
    session_stop(&session);
    return 1;
  }
  bench.screen = screen_open();
  if (!bench.screen) {
    fputs("touch_bench: the display lacks XTest or XDamage\n", stderr);
    session_stop(&session);
    return 1;
  }
  Figures figures[5];
  for (int i = 0; i < count; ++i) measure(&bench, &subjects[i], &figures[i]);
  screen_close(bench.screen);
  session_stop(&session);

  printf("touch benchmark, %d presses a series, %s a window manager\n", bench.presses,
         with_manager ? "under" : "without");
  printf("%-44s", "");
  for (int i = 0; i < count; ++i) printf(" %14s", subjects[i].name);
  printf("   ratio (goal)\n");
  const Row rows[] = {
      {"key press to paint, empty, median", key_empty_median, 0, "ms", 2, 0},
      {"key press to paint, empty, p95", key_empty_p95, 0, "ms", 2, 0},
      {"key press at the end of 5 MB, median", key_end_median, 0, "ms", 2, 0},
      {"key press at the end of 5 MB, p95", key_end_p95, 0, "ms", 2, 0},
      {"Page Down in 5 MB, median", page_down_median, 0, "ms", 2, 0},
      {"Page Down in 5 MB, p95", page_down_p95, 0, "ms", 2, 0},
      {"start-up until settled", startup, 0, "ms", 1.2, 1},
      {"second launch until its file is shown", handover, 1, "ms", 2, 0},
      {"start with the 5 MB file until settled", open_5mb, 0, "ms", 0, 0},
      {"idle focused window, CPU", idle_cpu, 0, "/s", 2, 1},
      {"CPU in the 5 s after the 5 MB open", open_cpu, 0, "/s", 0, 0},
      {"paints in the 5 s after the 5 MB open", open_paints, 0, "", 0, 0},
      {"CPU in the 5 s after a hand-over", handover_cpu, 1, "/s", 0, 0},
      {"paints in the 5 s after a hand-over", handover_paints, 1, "", 0, 0},
  };
  for (size_t r = 0; r < sizeof rows / sizeof rows[0]; ++r) {
    print_row(rows[r].what, subjects, count, figures, rows[r].pick, rows[r].hand_over,
              rows[r].unit);
    const double bare_value = rows[r].pick(&figures[1]);
    if (!rows[r].hand_over && bare_value > 0) {
      printf("%-44s %14.2f   against the bare web view\n", "",
             rows[r].pick(&figures[0]) / bare_value);
    }
    if (rows[r].goal == 0) continue;
    // A peer that failed a figure (negative) is left out of its ratio.
    double peer = -1;
    for (int i = 2; i < count; ++i) {
      const double value = rows[r].pick(&figures[i]);
      if (value < 0 || figures[i].failed) continue;
      if (peer < 0 || (rows[r].against_slowest ? value > peer : value < peer)) peer = value;
    }
    if (peer <= 0) continue;
    printf("%-44s %14.2f   against the %s peer (goal <= %.1f)\n", "",
           rows[r].pick(&figures[0]) / peer, rows[r].against_slowest ? "slowest" : "fastest",
           rows[r].goal);
  }
  char command[600];
  snprintf(command, sizeof command, "rm -rf '%s'", bench.folder);
  return system(command) == 0 ? 0 : 1;
}
