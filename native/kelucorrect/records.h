#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelu::kelucorrect {

// The outside checker's state as its configuration file describes it at the moment of a call.
// Only the first four fields reach the page; the two paths stay on the native side.
struct CheckerStatus {
  bool installed = false;
  bool enabled = false;
  std::optional<std::string> version;
  bool has_app = false;
  std::optional<std::string> cli_path;  // the command-line tool that a check runs
  std::optional<std::string> app_path;  // the desktop application that open_checker_app starts
};

// One finding of the checker, placed in UTF-16 code units of the text exactly as the page sent
// it: 0 <= from <= to <= the text's UTF-16 length.
struct CheckerRemark {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  std::string category;
  std::string severity;
  std::string message;
  std::vector<std::string> suggestions;  // at most six, none empty
  std::string rule;
};

}  // namespace kelu::kelucorrect
