#pragma once

// Input/output failures on a path, and how they reach the user as an AppError.

#include <string>
#include <string_view>

#include "textio/records.h"

namespace kelu::textio {

enum class IoErrorKind { not_found, permission_denied, already_exists, other };

struct IoError {
  IoErrorKind kind = IoErrorKind::other;
  std::string text;  // the system's message with its code, or our own French detail
};

// The failure that errno value `error_number` stands for:
// ENOENT, ENOTDIR → not found; EACCES, EPERM, EROFS → permission denied; EEXIST → already
// exists; anything else → other. The text is "No space left on device (os error 28)".
IoError io_error_from_errno(int error_number);

// A path holding a NUL byte would silently name another file once handed to the system, so
// every system call on a path checks this first.
bool has_nul(std::string_view path);
IoError nul_in_path_error();

// A device, FIFO or socket where a file is read or written: writing would replace the node
// (or feed a device), reading could block or never end, so both are refused.
IoError not_regular_file_error();

// "notfound" / "permission" / "io" with the message "« path » : detail".
AppError io_error_info(std::string_view path, const IoError& error);

}  // namespace kelu::textio
