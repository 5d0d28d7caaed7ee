#pragma once

#include <string>
#include <string_view>

namespace kelu::shell {

// The file-name pattern of a dialog filter's extension, matched whatever the letter case, as
// file dialogs elsewhere do ("txt" gives "*.[tT][xX][tT]", so "NOTES.TXT" is listed); "*" gives
// "*", every file.
std::string extension_pattern(std::string_view extension);

}  // namespace kelu::shell
