#pragma once

namespace kelu::shell::gtk {

class GtkShell;

// Lets a WebDriver session drive the windows (only when KELUTEXT_AUTOMATION=1): the session
// gets the program's name and version and, for each browsing context it asks for, the newest
// window's web view that it does not have yet.
void allow_automation(GtkShell& shell);

}  // namespace kelu::shell::gtk
