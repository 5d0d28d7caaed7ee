#pragma once

#include <string_view>
#include <vector>

namespace kelu::config {

// One shell operation that the page of the matching windows may call.
struct Grant {
  std::string_view operation;  // for example "window.set_title"
  std::string_view window;     // a window label pattern: "*" matches every label
  std::string_view role;       // what the operation is for, for people reading the table
};

// The page grants of the configuration, in the order of config/grants.json.
const std::vector<Grant>& grants();

// Whether the page of the window labelled window may call operation.
bool granted(std::string_view operation, std::string_view window);

}  // namespace kelu::config
