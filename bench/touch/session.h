// The display the touch benchmark runs on: its own Xvfb, a session bus (through which the GTK
// editors hand a second launch to the first) and, when asked and installed, a window manager.
#pragma once

#include <sys/types.h>

typedef struct {
  pid_t xvfb, bus, manager;
} Session;

// Starts them and points DISPLAY and DBUS_SESSION_BUS_ADDRESS at them; 0 on failure.
int session_start(Session* session, int with_manager);
void session_stop(Session* session);
