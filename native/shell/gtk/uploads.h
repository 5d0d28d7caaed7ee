#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/unique_fd.h"
#include "shell/bridge_request.h"

namespace kelu::shell::gtk {

struct PageWindow;

// The strings a window's page sent apart, as sealed memory files, until the request that names
// them takes them. Each is taken once; a new document or web process drops what is left.
class Uploads {
 public:
  // Keeps fd (a sealed memory file) under its number; false, fd closed, when the number is
  // taken already or too many wait.
  bool add(std::uint64_t upload, base::UniqueFd fd);
  // The file of that number, now the caller's; none when there is none.
  base::UniqueFd take(std::uint64_t upload);
  void clear() { held_.clear(); }

 private:
  std::map<std::uint64_t, base::UniqueFd> held_;
};

// Receives the uploads of the window's page (only from the page origin).
void connect_uploads(PageWindow& window);

// Puts the strings of request.bulk into request.held, mapped off the main thread, then runs
// ready(request) on the main thread unless the window has gone. A string that did not arrive or
// cannot be mapped rejects the request instead.
void take_bulk_arguments(PageWindow& window, BridgeRequest request, Responder responder,
                         std::function<void(BridgeRequest, Responder)> ready);

}  // namespace kelu::shell::gtk
