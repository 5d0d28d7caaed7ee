#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/expected.h"
#include "base/shared_text.h"
#include "json/json.h"
#include "shell/shell.h"

namespace kelu::commands {

// How one argument key of a command is decoded.
enum class ArgType {
  Text,        // a string
  TextBytes,   // a string; when sent apart, its bytes as they arrived, left unchecked for a
               // command that reads them safely whatever they hold (see decode_args)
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
  // A text sent apart stays a SharedText: its bytes are copied only for a caller that asks
  // for a string.
  using Value = std::variant<std::monostate, std::string, bool, std::vector<std::string>,
                             json::Json, base::SharedText>;

  CommandArgs(std::span<const ArgKey> keys, std::vector<Value> values);

  std::string text(std::string_view key);
  // The same text without a copy, however it came.
  base::SharedText shared_text(std::string_view key);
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
// "invalid args `KEY` for command `COMMAND`: DETAIL". Keys not listed are ignored. A text key
// sent apart (in held) takes its held text, not copied; any other key sent apart is decoded as
// if its string had stayed in object. The page's extension makes the bytes sent apart from the
// page's string, as UTF-8, so they are checked only where a command needs them to be UTF-8 (all
// but TextBytes keys), one string that is not rejecting the request. Decoded strings are moved
// out of object and held, which are spent afterwards.
base::Expected<CommandArgs> decode_args(std::string_view command, std::span<const ArgKey> keys,
                                        json::Json& object, std::vector<shell::HeldText>& held);

}  // namespace kelu::commands
