#include "commands/command_args.h"

#include <algorithm>
#include <utility>

#include "base/utf8.h"
#include "json/args.h"
#include "shell/bridge_request.h"
#include "textio/records.h"

namespace kelu::commands {
namespace {

// The value of one key, or monostate for an optional key not given or a key that failed.
CommandArgs::Value decode_key(json::Args& args, const ArgKey& key) {
  switch (key.type) {
    case ArgType::Text:
    case ArgType::TextBytes:
      if (key.optional) {
        std::optional<std::string> text;
        if (args.optional_string(key.name, text) && text) return std::move(*text);
      } else if (auto text = args.required_string(key.name)) {
        return std::move(*text);
      }
      break;
    case ArgType::Flag:
      if (key.optional) {
        std::optional<bool> flag;
        if (args.optional_bool(key.name, flag) && flag) return *flag;
      } else if (auto flag = args.required_bool(key.name)) {
        return *flag;
      }
      break;
    case ArgType::Texts:
      if (auto texts = args.required_strings(key.name)) return std::move(*texts);
      break;
    case ArgType::LineEnding:
      if (auto eol = args.required_choice(
              key.name, {textio::eol_name(textio::Eol::lf), textio::eol_name(textio::Eol::crlf),
                         textio::eol_name(textio::Eol::cr)}))
        return std::move(*eol);
      break;
    case ArgType::Any:
      if (const json::Json* any = args.required(key.name)) return *any;
      break;
  }
  return std::monostate{};
}

// A decoded text as a string of its own: moved out, or copied from where it is held.
std::string string_of(CommandArgs::Value& value) {
  if (const auto* held = std::get_if<base::SharedText>(&value)) return std::string(held->view());
  return std::get<std::string>(std::move(value));
}

}  // namespace

CommandArgs::CommandArgs(std::span<const ArgKey> keys, std::vector<Value> values)
    : keys_(keys), values_(std::move(values)) {}

CommandArgs::Value& CommandArgs::at(std::string_view key) {
  auto found = std::find_if(keys_.begin(), keys_.end(),
                            [key](const ArgKey& candidate) { return candidate.name == key; });
  return values_.at(static_cast<std::size_t>(found - keys_.begin()));
}

std::string CommandArgs::text(std::string_view key) {
  return string_of(at(key));
}

base::SharedText CommandArgs::shared_text(std::string_view key) {
  Value& value = at(key);
  if (auto* held = std::get_if<base::SharedText>(&value)) return std::move(*held);
  return base::SharedText(std::get<std::string>(std::move(value)));
}

std::optional<std::string> CommandArgs::maybe_text(std::string_view key) {
  Value& value = at(key);
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  return string_of(value);
}

bool CommandArgs::flag(std::string_view key) {
  return std::get<bool>(at(key));
}

bool CommandArgs::flag_or_false(std::string_view key) {
  Value& value = at(key);
  return std::holds_alternative<bool>(value) && std::get<bool>(value);
}

std::vector<std::string> CommandArgs::texts(std::string_view key) {
  return std::get<std::vector<std::string>>(std::move(at(key)));
}

json::Json CommandArgs::value(std::string_view key) {
  return std::get<json::Json>(std::move(at(key)));
}

base::Expected<CommandArgs> decode_args(std::string_view command, std::span<const ArgKey> keys,
                                        json::Json& object, std::vector<shell::HeldText>& held) {
  json::Args args = json::Args::taking(command, object);
  std::vector<CommandArgs::Value> values;
  values.reserve(keys.size());
  for (const ArgKey& key : keys) {
    const auto apart = std::find_if(held.begin(), held.end(), [&](const shell::HeldText& text) {
      return text.key == key.name;
    });
    if (apart != held.end()) {
      if (key.type != ArgType::TextBytes && !base::is_valid_utf8(apart->text.view()))
        return base::failure(shell::held_text_error(apart->key, "n'est pas de l'UTF-8"));
      if (key.type == ArgType::Text || key.type == ArgType::TextBytes) {
        values.emplace_back(std::move(apart->text));
        continue;
      }
      if (object.is_object()) object[apart->key] = std::string(apart->text.view());
    }
    values.push_back(decode_key(args, key));
    if (args.failed()) return base::failure(args.error());
  }
  return CommandArgs(keys, std::move(values));
}

}  // namespace kelu::commands
