// The X display of the touch benchmark: real key presses through XTest, and the screen's
// paints seen through XDamage on the root window (which reports what any window draws).
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

typedef struct TouchScreen TouchScreen;

// Opens the display named by DISPLAY; NULL when it or an extension is missing.
TouchScreen* screen_open(void);
void screen_close(TouchScreen* screen);

// The viewable top-level window whose _NET_WM_PID is pid, waiting up to timeout_ms; 0 if none.
Window screen_window_of(TouchScreen* screen, pid_t pid, double timeout_ms);
// Gives the window the keyboard focus and raises it, then lets the paints of that settle.
void screen_focus(TouchScreen* screen, Window window);

// Forgets the paints seen so far.
void screen_drain(TouchScreen* screen);
// Waits for the next paint; its time (procs_now_ms), or -1 after timeout_ms.
double screen_next_paint(TouchScreen* screen, double timeout_ms);
// Waits up to first_ms for a paint, then until no paint came for quiet_ms, at most limit_ms in
// all; the time of the last paint, or -1 if none came. A caret's blink does not count as a
// paint here. *paints, when given, receives how many came.
double screen_settle(TouchScreen* screen, double first_ms, double quiet_ms, double limit_ms,
                     int* paints);

// Presses (down true) or releases the key of keysym.
void screen_key(TouchScreen* screen, unsigned long keysym, int down);
// Presses and releases keysym, with Control held when control is set, and lets it settle.
void screen_tap(TouchScreen* screen, unsigned long keysym, int control);
