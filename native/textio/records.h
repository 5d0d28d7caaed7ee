#pragma once

// The records that cross the file commands' boundary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/shared_text.h"

namespace kelu::textio {

enum class Eol { lf, crlf, cr };

struct FileStat {
  bool exists = false;
  std::uint64_t mtime = 0;  // milliseconds since 1970-01-01 UTC, 0 for earlier times
  std::uint64_t size = 0;
  bool operator==(const FileStat&) const = default;
};

struct ReadResult {
  base::SharedText text;  // LF line ends only
  std::string encoding;
  bool bom = false;
  Eol eol = Eol::crlf;
  bool mixed_eol = false;
  bool lossy = false;
  FileStat stat;
  bool readonly = false;
};

// The rejection of both file commands. `code` is one of "folder", "huge", "large", "binary",
// "encoding", "unmappable", "notfound", "permission", "io".
struct AppError {
  std::string code;
  std::string message;
  std::optional<std::uint64_t> size = std::nullopt;
  std::optional<std::string> ch = std::nullopt;
  std::optional<std::uint64_t> line = std::nullopt;
  bool operator==(const AppError&) const = default;
};

// Whole mebibytes, rounded down, as the messages write sizes.
std::uint64_t mebibytes(std::uint64_t bytes);

std::string_view eol_name(Eol eol);

}  // namespace kelu::textio
