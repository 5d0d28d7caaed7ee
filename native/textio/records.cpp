#include "textio/records.h"

namespace kelu::textio {

std::uint64_t mebibytes(std::uint64_t bytes) {
  return bytes / 1048576;
}

std::string_view eol_name(Eol eol) {
  switch (eol) {
    case Eol::lf:
      return "lf";
    case Eol::crlf:
      return "crlf";
    case Eol::cr:
      return "cr";
  }
  return "lf";
}

}  // namespace kelu::textio
