#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"

namespace kelu::json {

// Names a JSON value the way argument rejections do: null, boolean `true`, integer `1`,
// floating point `1.5`, string "text", sequence, map.
std::string describe_found(const Json& value);

// Decodes the keys of a command's argument object one at a time, in the caller's order. The
// first failure is kept as the rejection text
//   invalid args `KEY` for command `CMD`: DETAIL
// and every later call answers nothing, so a handler checks failed() once at the end.
class Args {
 public:
  Args(std::string_view command, const Json& object);
  // Over an object its caller gives up: each string is moved out of it as it is decoded, so a
  // big text is never copied.
  static Args taking(std::string_view command, Json& object);

  std::optional<std::string> required_string(std::string_view key);
  std::optional<bool> required_bool(std::string_view key);
  // An array whose elements are all strings; the first element of another type fails the key.
  std::optional<std::vector<std::string>> required_strings(std::string_view key);
  // A string that is exactly one of `names` (a closed set, as a line-ending kind).
  std::optional<std::string> required_choice(std::string_view key,
                                             std::initializer_list<std::string_view> names);
  // Optional keys: absent and null both leave `out` empty. False when decoding failed.
  bool optional_string(std::string_view key, std::optional<std::string>& out);
  bool optional_bool(std::string_view key, std::optional<bool>& out);

  // The raw value of a required key, for types a caller decodes itself; nothing when absent.
  const Json* required(std::string_view key);
  // Records a failure for key with DETAIL "invalid type: FOUND, expected WANTED".
  void wrong_type(std::string_view key, const Json& found, std::string_view wanted);
  // Records a failure for key with a DETAIL of the caller's own.
  void fail(std::string_view key, std::string_view detail);

  bool failed() const { return !error_.empty(); }
  bool takes_strings() const { return takes_strings_; }
  const std::string& error() const { return error_; }

 private:
  const Json* lookup(std::string_view key) const;
  template <class T>
  bool optional_value(std::string_view key, std::optional<T>& out);

  std::string command_;
  const Json& object_;
  std::string error_;
  bool takes_strings_ = false;
};

}  // namespace kelu::json
