#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/expected.h"

namespace kelu::json {

// Objects keep their keys in insertion order: every record we write has a fixed key order.
using Json = nlohmann::ordered_json;

struct ParseOptions {
  // Arrays and objects may nest at most this deep (the top-level container is depth 1).
  std::size_t max_depth = 128;
  // When false, the last of a repeated key wins; when true, a repeated key fails the parse.
  bool refuse_duplicate_keys = false;
};

// Parses one JSON text: UTF-8 only, no byte-order mark, nothing but spaces, tabs, CR and LF
// after the value, no unescaped control characters in strings, numbers within double range.
// On failure the parser's description.
base::Expected<Json> parse(std::string_view text, const ParseOptions& options = {});

// Compact form: no white space between tokens, non-ASCII characters written as they are.
std::string dump_compact(const Json& value);

// The form of the documents people may open by hand: two spaces per level, one member or
// element per line, ": " after keys, the keys of every object in ascending byte order, {} and
// [] for empty containers, non-ASCII characters as they are, no line feed at the end.
std::string dump_pretty(const Json& value);

}  // namespace kelu::json
