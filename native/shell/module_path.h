#pragma once

#include <string>

namespace kelu::shell {

// Where a module of the program is: in the executable's own folder (as in the build folder),
// else in installed_folder, taken relative to the installation's root (the folder above the
// executable's). The file's absolute path, ".." folded away, or empty when neither holds it.
std::string find_module(const std::string& file_name, const std::string& installed_folder);

// The same for an executable at executable_path.
std::string find_module_beside(const std::string& executable_path, const std::string& file_name,
                               const std::string& installed_folder);

}  // namespace kelu::shell
