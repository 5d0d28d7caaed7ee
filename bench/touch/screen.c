/*
 * Sends key presses to an X display and times the paints that follow, on the clock of
 * procs_now_ms. One damage object on the root window gathers what is drawn; taking the events also
 * empties it, so each paint is seen by one caller only. Draining before an action therefore
 * separates its paints from earlier ones. Waiting for the next paint accepts any damage, while
 * settling ignores small areas and waits for a quiet spell.
 */
#include "screen.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdlib.h>

#include "procs.h"

// The largest paint, in pixels, that is a caret's blink rather than a change of the window.
enum { kSliver = 64 * 64 };

// The connection and what is looked up once on it; screen_open allocates it and screen_close frees
// it.
struct TouchScreen {
  Display* display;
  Window root;
  Damage damage;
  // The server assigns extension event numbers at run time, so this is the base it reported plus
  // XDamageNotify.
  int damage_event;
  Atom wm_pid;
};

// Windows come and go while the benchmark walks them: a request on one that just went is no
// fault of the benchmark.
static int ignore_error(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

TouchScreen* screen_open(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return NULL;
  // The later queries write their unused event bases into error, so that event still holds the
  // XDamage base when damage_event is computed.
  int event, error, major, minor;
  // Each extension serves a client only the version it asked for.
  if (!XDamageQueryExtension(display, &event, &error) ||
      !XDamageQueryVersion(display, &major, &minor) ||
      !XFixesQueryExtension(display, &error, &error) ||
      !XFixesQueryVersion(display, &major, &minor) ||
      !XTestQueryExtension(display, &error, &error, &major, &minor)) {
    XCloseDisplay(display);
    return NULL;
  }
  // Xlib's default handler ends the program on an error such as a window that has just closed.
  XSetErrorHandler(ignore_error);
  TouchScreen* screen = calloc(1, sizeof *screen);
  screen->display = display;
  screen->root = DefaultRootWindow(display);
  screen->damage_event = event + XDamageNotify;
  // At this level the server reports only the change from no damage to some. No further event
  // comes until the damage is subtracted, which take_events does.
  screen->damage = XDamageCreate(display, screen->root, XDamageReportNonEmpty);
  screen->wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  XSync(display, False);
  return screen;
}

void screen_close(TouchScreen* screen) {
  XDamageDestroy(screen->display, screen->damage);
  XCloseDisplay(screen->display);
  free(screen);
}

// Handles the queued events; answers the area of what was painted since the last call, in
// pixels of its bounding box (0 when nothing was).
static long take_events(TouchScreen* screen) {
  int painted = 0;
  while (XPending(screen->display)) {
    XEvent event;
    XNextEvent(screen->display, &event);
    if (event.type == screen->damage_event) painted = 1;
  }
  if (!painted) return 0;
  XserverRegion parts = XFixesCreateRegion(screen->display, NULL, 0);
  // With None as the repair region all the damage is cleared, and parts receives what it was.
  XDamageSubtract(screen->display, screen->damage, None, parts);
  int count = 0;
  XRectangle bounds = {0, 0, 0, 0};
  XRectangle* rectangles = XFixesFetchRegionAndBounds(screen->display, parts, &count, &bounds);
  if (rectangles) XFree(rectangles);
  XFixesDestroyRegion(screen->display, parts);
  // The bounding box spans all the parts: two tiny paints 100 pixels apart both ways already cover
  // over 10000 pixels.
  const long area = (long)bounds.width * bounds.height;
  // An event with an empty region still counts as a paint, so it gives 1 rather than 0.
  return area > 0 ? area : 1;
}

static int wait_readable(TouchScreen* screen, double until_ms) {
  // Asks Xlib first: events it has already read into its queue would not wake poll. XPending also
  // sends the buffered requests.
  if (XPending(screen->display)) return 1;
  const double left = until_ms - procs_now_ms();
  if (left <= 0) return 0;
  struct pollfd fd = {ConnectionNumber(screen->display), POLLIN, 0};
  // poll takes whole milliseconds; adding 1 keeps a remainder of 0.4 from becoming 0 and spinning.
  return poll(&fd, 1, (int)(left + 1)) > 0;
}

void screen_drain(TouchScreen* screen) {
  // The round trip brings in the events of everything the server has handled so far; without it
  // they could arrive after the drain.
  XSync(screen->display, False);
  take_events(screen);
}

double screen_next_paint(TouchScreen* screen, double timeout_ms) {
  const double until = procs_now_ms() + timeout_ms;
  while (procs_now_ms() < until) {
    // Readable does not mean painted, since other events arrive too, so the loop goes on until
    // there is damage or the time is up.
    if (wait_readable(screen, until) && take_events(screen)) return procs_now_ms();
  }
  return -1;
}

double screen_settle(TouchScreen* screen, double first_ms, double quiet_ms, double limit_ms,
                     int* paints) {
  const double start = procs_now_ms();
  const double limit = start + limit_ms;
  double last = -1;
  int count = 0;
  for (;;) {
    // With first 3000, quiet 300 and limit 10000: no paint ends the wait at 3000, a paint at 120
    // moves the end to 420, and each later one moves it again, up to 10000. When all three are
    // equal the wait lasts exactly that long.
    double until = last < 0 ? start + first_ms : last + quiet_ms;
    if (until > limit) until = limit;
    if (procs_now_ms() >= until) break;
    if (!wait_readable(screen, until)) continue;
    // A blinking caret paints a sliver: that is no change of the window.
    if (take_events(screen) > kSliver) {
      last = procs_now_ms();
      ++count;
    }
  }
  if (paints) *paints = count;
  return last;
}

// The pid the window's owner has published, or 0 when the property is missing.
static pid_t window_pid(TouchScreen* screen, Window window) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = NULL;
  pid_t pid = 0;
  if (XGetWindowProperty(screen->display, window, screen->wm_pid, 0, 1, False, XA_CARDINAL, &type,
                         &format, &items, &after, &data) == Success &&
      data && items == 1)
    pid = (pid_t) * (unsigned long*)data;
  if (data) XFree(data);
  return pid;
}

// Looks among the root's children and, under a window manager, their children (the frames).
static Window find_window(TouchScreen* screen, Window parent, pid_t pid, int depth) {
  Window root, up, *children = NULL;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(screen->display, parent, &root, &up, &children, &count)) return 0;
  // XQueryTree lists children from bottom to top, so counting down tries the topmost window first.
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes attributes;
    // A window that has the pid but is unmapped or at most 100 pixels wide is passed over, though
    // its children are still searched.
    if (window_pid(screen, children[i]) == pid &&
        XGetWindowAttributes(screen->display, children[i], &attributes) &&
        attributes.map_state == IsViewable && attributes.width > 100)
      found = children[i];
    else if (depth > 0)
      found = find_window(screen, children[i], pid, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

// Looks at least once, even with no time left. Between looks it waits up to 5 ms for a paint,
// which uses up the paints seen meanwhile.
Window screen_window_of(TouchScreen* screen, pid_t pid, double timeout_ms) {
  const double until = procs_now_ms() + timeout_ms;
  do {
    Window window = find_window(screen, screen->root, pid, 2);
    if (window) return window;
    screen_next_paint(screen, 5);
  } while (procs_now_ms() < until);
  return 0;
}

void screen_focus(TouchScreen* screen, Window window) {
  XRaiseWindow(screen->display, window);
  // A window manager moves the focus when asked through the root window.
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(screen->display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: always honoured
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(screen->display, screen->root, False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Without a window manager nobody answers the message above, so the focus is also set directly.
  XSetInputFocus(screen->display, window, RevertToParent, CurrentTime);
  XSync(screen->display, False);
  screen_settle(screen, 300, 200, 3000, NULL);
}

void screen_key(TouchScreen* screen, unsigned long keysym, int down) {
  // Only a key code is sent, without modifiers: the caller has to hold Shift or Control itself.
  const KeyCode code = XKeysymToKeycode(screen->display, keysym);
  XTestFakeKeyEvent(screen->display, code, down ? True : False, CurrentTime);
  // Flushes so that the key leaves at once, but does not wait for a reply, which would add to the
  // time being measured.
  XFlush(screen->display);
}

void screen_tap(TouchScreen* screen, unsigned long keysym, int control) {
  // Control goes down before the key and up after it, so the key arrives as a shortcut.
  if (control) screen_key(screen, XK_Control_L, 1);
  screen_key(screen, keysym, 1);
  screen_key(screen, keysym, 0);
  if (control) screen_key(screen, XK_Control_L, 0);
  screen_settle(screen, 3000, 300, 10000, NULL);
}
