#pragma once

namespace kelu::shell::gtk {

struct PageWindow;

// Receives the page's requests on the window's content manager: refuses anything but the page
// origin, checks shell operations against the grants, hands the rest to the command handler.
// Answers and rejections go back as JSON text.
void connect_bridge(PageWindow& window);

}  // namespace kelu::shell::gtk
