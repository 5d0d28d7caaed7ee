#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "instance/launch.h"

namespace kelu::app {

// Whether any argument is exactly "-V" or "--version", wherever it stands (also after "--").
bool asks_for_version(const std::vector<std::string>& args);

// Turns the arguments after the program name into a launch: "-n"/"--new-window" before "--"
// ask for a new window, other options before "--" are ignored, everything else is a path,
// converted by convert_path_argument against current_dir (empty when it could not be read).
instance::Launch parse_arguments(const std::vector<std::string>& args,
                                 const std::string& current_dir);

// What remains of a "file://localhost" or "file://" URL, percent-decoded; any other argument
// as it stands.
std::string strip_file_url(std::string_view argument);

// "%" and two hex digits become that byte; every other byte is kept. The result is read as
// UTF-8 with each ill-formed sequence replaced by U+FFFD.
std::string percent_decode(std::string_view text);

// One path argument as the running instance gets it: file URL removed, made absolute against
// current_dir, canonical when the path exists, valid UTF-8.
std::string convert_path_argument(std::string_view argument, const std::string& current_dir);

}  // namespace kelu::app
