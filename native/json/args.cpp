#include "json/args.h"

#include <type_traits>

namespace kelu::json {

std::string describe_found(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
      return "string " + dump_compact(value);
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "bytes";
  }
}

Args::Args(std::string_view command, const Json& object) : command_(command), object_(object) {}

Args Args::taking(std::string_view command, Json& object) {
  Args args(command, object);
  args.takes_strings_ = true;
  return args;
}

const Json* Args::lookup(std::string_view key) const {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

void Args::fail(std::string_view key, std::string_view detail) {
  if (failed()) return;
  error_ = "invalid args `" + std::string(key) + "` for command `" + command_ + "`: ";
  error_ += detail;
}

void Args::wrong_type(std::string_view key, const Json& found, std::string_view wanted) {
  fail(key, "invalid type: " + describe_found(found) + ", expected " + std::string(wanted));
}

const Json* Args::required(std::string_view key) {
  if (failed()) return nullptr;
  const Json* value = lookup(key);
  if (!value) fail(key, "command " + command_ + " missing required key " + std::string(key));
  return value;
}

namespace {

// The keys of one plain type, string or boolean: the type they accept and its name in a
// rejection.
template <class T>
bool has_type(const Json& value) {
  if constexpr (std::is_same_v<T, bool>)
    return value.is_boolean();
  else
    return value.is_string();
}
template <class T>
constexpr std::string_view type_name = std::is_same_v<T, bool> ? "a boolean" : "a string";

template <class T>
std::optional<T> typed(Args& args, std::string_view key, const Json* value) {
  if (!value) return std::nullopt;
  if (!has_type<T>(*value)) {
    args.wrong_type(key, *value, type_name<T>);
    return std::nullopt;
  }
  // The object was given up as non-const (Args::taking), so it may be changed.
  if constexpr (std::is_same_v<T, std::string>)
    if (args.takes_strings()) return std::move(const_cast<Json*>(value)->get_ref<std::string&>());
  return value->get<T>();
}

}  // namespace

template <class T>
bool Args::optional_value(std::string_view key, std::optional<T>& out) {
  out.reset();
  if (failed()) return false;
  const Json* value = lookup(key);
  if (!value || value->is_null()) return true;
  out = typed<T>(*this, key, value);
  return out.has_value();
}

std::optional<std::string> Args::required_string(std::string_view key) {
  return typed<std::string>(*this, key, required(key));
}

std::optional<bool> Args::required_bool(std::string_view key) {
  return typed<bool>(*this, key, required(key));
}

std::optional<std::vector<std::string>> Args::required_strings(std::string_view key) {
  const Json* value = required(key);
  if (!value) return std::nullopt;
  if (!value->is_array()) {
    wrong_type(key, *value, "a sequence");
    return std::nullopt;
  }
  std::vector<std::string> strings;
  strings.reserve(value->size());
  for (const Json& element : *value) {
    if (!element.is_string()) {
      wrong_type(key, element, "a string");
      return std::nullopt;
    }
    strings.push_back(element.get<std::string>());
  }
  return strings;
}

std::optional<std::string> Args::required_choice(std::string_view key,
                                                 std::initializer_list<std::string_view> names) {
  std::string expected = "one of ";
  for (std::string_view name : names) {
    if (expected.size() > 7) expected += ", ";
    expected += "`" + std::string(name) + "`";
  }
  const Json* value = required(key);
  if (!value) return std::nullopt;
  if (!value->is_string()) {
    wrong_type(key, *value, expected);
    return std::nullopt;
  }
  const std::string& given = value->get_ref<const std::string&>();
  for (std::string_view name : names)
    if (given == name) return given;
  fail(key, "unknown variant `" + given + "`, expected " + expected);
  return std::nullopt;
}

bool Args::optional_string(std::string_view key, std::optional<std::string>& out) {
  return optional_value(key, out);
}

bool Args::optional_bool(std::string_view key, std::optional<bool>& out) {
  return optional_value(key, out);
}

}  // namespace kelu::json
