#pragma once

#include <string>

namespace kelu::base {

// The outcome of an operation that gives nothing back but may fail: ok, or the error text that
// says why (French where a person reads it). Checking it is not optional.
struct [[nodiscard]] Status {
  std::string error;  // empty when the operation succeeded
  bool ok() const { return error.empty(); }
};

}  // namespace kelu::base
