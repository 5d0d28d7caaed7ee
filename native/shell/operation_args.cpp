#include "shell/operation_args.h"

#include <limits>

#include "base/quote.h"

namespace kelu::shell {
namespace {

using json::Json;

// A value as the refusals name it: "l'entier 5", "le texte « x »", "une liste".
std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("le booléen ") + (value.get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "l'entier " + value.dump();
    case Json::value_t::number_float:
      return "le nombre " + value.dump();
    case Json::value_t::string:
      return "le texte " + base::guillemets(value.get_ref<const std::string&>());
    case Json::value_t::array:
      return "une liste";
    default:
      return "un objet";
  }
}

std::int64_t integer_of(const Json& value) {
  // Beyond what a signed 64-bit number holds, the largest one stands for it: no menu object or
  // position is that big either.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
    return std::numeric_limits<std::int64_t>::max();
  return value.get<std::int64_t>();
}

}  // namespace

OperationArgs::OperationArgs(std::string_view operation, const Json& args)
    : operation_(operation), args_(args) {}

const Json* OperationArgs::present(std::string_view key) {
  if (failed() || !args_.is_object()) return nullptr;
  auto found = args_.find(key);
  return found == args_.end() || found->is_null() ? nullptr : &*found;
}

const Json* OperationArgs::required(std::string_view key) {
  const Json* value = present(key);
  if (!value && !failed())
    fail("L'opération " + base::guillemets(operation_) + " demande l'argument " +
         base::guillemets(key) + ".");
  return value;
}

void OperationArgs::wrong_type(std::string_view key, std::string_view wanted,
                               std::string_view found) {
  fail("L'argument " + base::guillemets(key) + " de l'opération " + base::guillemets(operation_) +
       " doit être " + std::string(wanted) + ", pas " + std::string(found) + ".");
}

void OperationArgs::fail(std::string error) {
  if (!failed()) error_ = std::move(error);
}

template <class T, class Accepts, class Read>
std::optional<T> OperationArgs::one(std::string_view key, std::string_view wanted, Accepts accepts,
                                    Read read) {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  if (!accepts(*value)) {
    wrong_type(key, wanted, describe(*value));
    return std::nullopt;
  }
  return read(*value);
}

std::optional<std::string> OperationArgs::text(std::string_view key) {
  return one<std::string>(
      key, "un texte", [](const Json& v) { return v.is_string(); },
      [](const Json& v) { return v.get<std::string>(); });
}

std::optional<bool> OperationArgs::flag(std::string_view key) {
  return one<bool>(
      key, "un booléen", [](const Json& v) { return v.is_boolean(); },
      [](const Json& v) { return v.get<bool>(); });
}

std::optional<std::int64_t> OperationArgs::integer(std::string_view key) {
  return one<std::int64_t>(
      key, "un entier", [](const Json& v) { return v.is_number_integer(); }, integer_of);
}

template <class T, class Accepts, class Read>
std::optional<std::vector<T>> OperationArgs::list(std::string_view key, std::string_view wanted,
                                                  Accepts accepts, Read read) {
  const Json* value = present(key);
  if (!value) return std::nullopt;
  if (!value->is_array()) {
    wrong_type(key, wanted, describe(*value));
    return std::nullopt;
  }
  std::vector<T> elements;
  elements.reserve(value->size());
  for (const Json& element : *value) {
    if (!accepts(element)) {
      wrong_type(key, wanted, "une liste contenant " + describe(element));
      return std::nullopt;
    }
    elements.push_back(read(element));
  }
  return elements;
}

std::optional<std::vector<std::string>> OperationArgs::texts(std::string_view key) {
  return list<std::string>(
      key, "une liste de textes", [](const Json& e) { return e.is_string(); },
      [](const Json& e) { return e.get<std::string>(); });
}

std::optional<std::vector<std::int64_t>> OperationArgs::integers(std::string_view key) {
  return list<std::int64_t>(
      key, "une liste d'entiers", [](const Json& e) { return e.is_number_integer(); }, integer_of);
}

std::optional<std::vector<Json>> OperationArgs::objects(std::string_view key) {
  return list<Json>(
      key, "une liste d'objets", [](const Json& e) { return e.is_object(); },
      [](const Json& e) { return e; });
}

std::optional<std::string> OperationArgs::required_text(std::string_view key) {
  return required(key) ? text(key) : std::nullopt;
}

std::optional<std::int64_t> OperationArgs::required_integer(std::string_view key) {
  return required(key) ? integer(key) : std::nullopt;
}

std::optional<std::vector<std::string>> OperationArgs::required_texts(std::string_view key) {
  return required(key) ? texts(key) : std::nullopt;
}

}  // namespace kelu::shell
