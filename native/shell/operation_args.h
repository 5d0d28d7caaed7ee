#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"

namespace kelu::shell {

// Reads the arguments of one shell operation with one policy for every operation: a key that
// is absent or null gives nothing, a required key that is absent or null fails, and a key of
// another type fails, each failure with a French text that names the key and the operation:
//   L'opération « event.listen » demande l'argument « event ».
//   L'argument « title » de l'opération « window.set_title » doit être un texte, pas l'entier 5.
// The first failure is kept and every later read gives nothing, so an operation reads its keys
// and then checks failed() once.
class OperationArgs {
 public:
  OperationArgs(std::string_view operation, const json::Json& args);

  std::optional<std::string> text(std::string_view key);
  std::optional<bool> flag(std::string_view key);
  std::optional<std::int64_t> integer(std::string_view key);
  std::optional<std::vector<std::string>> texts(std::string_view key);
  std::optional<std::vector<std::int64_t>> integers(std::string_view key);
  // An array of objects; what each holds is for the caller to read (with an OperationArgs of the
  // same operation over each).
  std::optional<std::vector<json::Json>> objects(std::string_view key);

  std::optional<std::string> required_text(std::string_view key);
  std::optional<std::int64_t> required_integer(std::string_view key);
  std::optional<std::vector<std::string>> required_texts(std::string_view key);

  // Keeps a failure found by the caller (in a nested object, say) as this one's.
  void fail(std::string error);

  const std::string& operation() const { return operation_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const json::Json* present(std::string_view key);
  const json::Json* required(std::string_view key);
  void wrong_type(std::string_view key, std::string_view wanted, std::string_view found);
  template <class T, class Accepts, class Read>
  std::optional<T> one(std::string_view key, std::string_view wanted, Accepts accepts, Read read);
  template <class T, class Accepts, class Read>
  std::optional<std::vector<T>> list(std::string_view key, std::string_view wanted, Accepts accepts,
                                     Read read);

  std::string operation_;
  const json::Json& args_;
  std::string error_;
};

}  // namespace kelu::shell
