#include "app/command_line.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/hex.h"
#include "encoding/encoding.h"

namespace kelu::app {
namespace {

std::string absolute_form(const std::string& path, const std::string& current_dir) {
  if (path.starts_with('/')) return path;
  if (path.empty()) return current_dir;
  if (current_dir.empty()) return path;
  return (std::filesystem::path(current_dir) / path).string();
}

std::string canonical_form(const std::string& path) {
  if (path.empty()) return path;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

bool asks_for_version(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg == "-V" || arg == "--version") return true;
  return false;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = base::hex_digit_value(text[i + 1]);
      int low = base::hex_digit_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high << 4 | low);
        i += 2;
        continue;
      }
    }
    bytes += text[i];
  }
  return encoding::to_valid_utf8(bytes);
}

std::string strip_file_url(std::string_view argument) {
  if (argument.starts_with("file://localhost")) return percent_decode(argument.substr(16));
  if (argument.starts_with("file://")) return percent_decode(argument.substr(7));
  return std::string(argument);
}

std::string convert_path_argument(std::string_view argument, const std::string& current_dir) {
  return encoding::to_valid_utf8(
      canonical_form(absolute_form(strip_file_url(argument), current_dir)));
}

instance::Launch parse_arguments(const std::vector<std::string>& args,
                                 const std::string& current_dir) {
  instance::Launch launch;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (!options_ended) {
      if (arg == "--") {
        options_ended = true;
        continue;
      }
      if (arg == "-n" || arg == "--new-window") {
        launch.new_window = true;
        continue;
      }
      // -V and --version were answered before parsing; every other option is ignored.
      if (arg.size() >= 2 && arg.starts_with('-')) continue;
    }
    launch.files.push_back(convert_path_argument(arg, current_dir));
  }
  return launch;
}

}  // namespace kelu::app
