#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelu::json {

// Receives the parts of a JSON text in order as read_events() finds them. Strings and keys are
// unescaped; the view lasts until the next call. Numbers come as an unsigned 64-bit integer
// when written with digits only and in range, as a signed integer when negative and in range,
// otherwise as a double; the same split that parse() makes.
class EventHandler {
 public:
  virtual ~EventHandler() = default;
  virtual void begin_object() {}
  virtual void key(std::string_view) {}
  virtual void end_object() {}
  virtual void begin_array() {}
  virtual void end_array() {}
  virtual void string_value(std::string_view) {}
  virtual void unsigned_value(std::uint64_t) {}
  virtual void integer_value(std::int64_t) {}
  virtual void float_value(double) {}
  virtual void boolean_value(bool) {}
  virtual void null_value() {}
};

// Reads one JSON text under the same rules as parse(), without building a document: for large
// answers of which the reader keeps only a few members. Returns false when the text is
// refused; the handler may then have seen a beginning of it.
//
// Why a reader of our own beside nlohmann: the checker's answer for a long text holds many
// thousands of findings, read while the user waits, and nlohmann's SAX interface reads such an
// answer about five times slower than this one (bench/json prints the ratio). This reader hands
// out views into the text wherever a string holds no escape, and enforces the rules of parse()
// (no byte-order mark, no NUL, the depth limit) as it goes.
bool read_events(std::string_view text, std::size_t max_depth, EventHandler& handler);

}  // namespace kelu::json
