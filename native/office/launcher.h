#pragma once

#include <optional>
#include <string>

#include "base/status.h"

namespace kelu::office {

// The office suite's executable: KELU_OFFICE_EXE alone when it is set (even empty), else the
// first file (anything but a folder) named "KeluOffice.exe", then "keluoffice.exe", in the
// editor's own folder, each absolute PATH entry, then /opt/keluoffice. Looked up anew on
// every call.
std::optional<std::string> find_office_exe();

// Starts the word processor on `path` (passed exactly as given); on failure the French
// rejection text.
base::Status open_in_writer(const std::string& path);

}  // namespace kelu::office
