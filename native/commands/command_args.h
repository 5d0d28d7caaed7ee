#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/expected.h"
#include "json/json.h"

namespace kelu::commands {

// How one argument key of a command is decoded.
enum class ArgType {
  Text,        // a string
  Flag,        // a boolean
  Texts,       // an array of strings
  LineEnding,  // "lf", "crlf" or "cr"
  Any,         // any JSON value
};

struct ArgKey {
  std::string_view name;
  ArgType type;
  bool optional = false;  // absent and null both mean "not given"
};

// The decoded keys of one request; a handler takes each value once, by key name.
class CommandArgs {
 public:
  using Value =
      std::variant<std::monostate, std::string, bool, std::vector<std::string>, json::Json>;

  CommandArgs(std::span<const ArgKey> keys, std::vector<Value> values);

  std::string text(std::string_view key);
  std::optional<std::string> maybe_text(std::string_view key);
  bool flag(std::string_view key);
  bool flag_or_false(std::string_view key);  // an optional flag not given counts as false
  std::vector<std::string> texts(std::string_view key);
  json::Json value(std::string_view key);

 private:
  Value& at(std::string_view key);

  std::span<const ArgKey> keys_;
  std::vector<Value> values_;
};

// Decodes the keys in their order; at the first that fails, the rejection text
// "invalid args `KEY` for command `COMMAND`: DETAIL". Keys not listed are ignored. Decoded
// strings are moved out of object, which is spent afterwards.
base::Expected<CommandArgs> decode_args(std::string_view command, std::span<const ArgKey> keys,
                                        json::Json& object);

}  // namespace kelu::commands
