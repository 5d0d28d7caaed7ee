/*
 * Brings up a private display and session bus, and optionally a window manager, then takes them
 * down again. The display and the bus report their address through a pipe, and each address goes
 * into the environment, from which every process started later inherits it. That fixes the order:
 * the display comes first, and the subjects under test are launched only after this succeeds.
 */
#include "session.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "procs.h"

// Starts argv, which prints one line on the descriptor whose number it is given through
// "{fd}" in argv; answers that line.
static pid_t start_reporting(char* argv[], int at, char* line, size_t size) {
  // The write end stays open across the spawn, so the child can write to it by number.
  int fds[2];
  if (pipe(fds) != 0) return -1;
  char number[16];
  snprintf(number, sizeof number, "%d", fds[1]);
  char* template = argv[at];
  char expanded[64];
  // The argument serves as a format: with descriptor 4, "--print-address=%s" becomes
  // "--print-address=4".
  snprintf(expanded, sizeof expanded, template, number);
  argv[at] = expanded;
  const pid_t pid = procs_start(argv);
  // expanded lives only in this call, so the caller's argument is put back.
  argv[at] = template;
  // With our copy of the write end closed, the read below returns 0 if the child exits without
  // writing, instead of blocking.
  close(fds[1]);
  const ssize_t length = pid > 0 ? read(fds[0], line, size - 1) : -1;
  close(fds[0]);
  if (length <= 0) return -1;
  line[length] = '\0';
  line[strcspn(line, "\n")] = '\0';
  return pid;
}

int session_start(Session* session, int with_manager) {
  // Zeroed pids are ignored by procs_stop, so session_stop also works after a start that failed
  // halfway.
  memset(session, 0, sizeof *session);
  char line[512];
  char* xvfb[] = {"/usr/bin/Xvfb", "-displayfd", "%s",  "-screen", "0",
                  "1280x1024x24",  "-nolisten",  "tcp", NULL};
  session->xvfb = start_reporting(xvfb, 2, line, sizeof line);
  if (session->xvfb <= 0) return 0;
  char display[520];
  // The line holds the display number alone: "5" becomes ":5".
  snprintf(display, sizeof display, ":%s", line);
  setenv("DISPLAY", display, 1);
  char* bus[] = {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=%s", NULL};
  session->bus = start_reporting(bus, 3, line, sizeof line);
  // A missing bus is tolerated: the session goes on with the variable as it was.
  if (session->bus > 0) setenv("DBUS_SESSION_BUS_ADDRESS", line, 1);
  if (with_manager) {
    char* manager[] = {"/usr/bin/openbox", NULL};
    session->manager = access(manager[0], X_OK) == 0 ? procs_start(manager) : 0;
    if (session->manager <= 0) return 0;
    usleep(500 * 1000);  // lets it take the screen before the first window maps
  }
  return 1;
}

// Clients go before the display they use. A TouchScreen must be closed earlier still, since Xlib
// ends the program when its connection breaks.
void session_stop(Session* session) {
  procs_stop(session->manager);
  procs_stop(session->bus);
  procs_stop(session->xvfb);
}
