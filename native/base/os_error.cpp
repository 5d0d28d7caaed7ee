/*
 * Joins strerror's message, whose wording can follow the process's locale, with the decimal
 * number.
 */
#include "base/os_error.h"

#include <cstring>

namespace kelu::base {

std::string os_error_text(int error_number) {
  return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) +
         ")";
}

}  // namespace kelu::base
