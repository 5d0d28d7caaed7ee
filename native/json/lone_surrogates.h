#pragma once

// JSON texts from a web page may escape a lone UTF-16 surrogate ("\ud800"): JavaScript strings
// can hold one, UTF-8 text cannot, and the parser refuses the whole text. Finding where it
// stands lets the refusal name the value that holds it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu::json {

struct LoneSurrogates {
  // The text with every lone surrogate escape replaced by "\ufffd" (same length), so the rest
  // of it can be read.
  std::string mended;
  // Where the first one stands: the keys of the objects around its string, outermost first
  // (an array adds no key; a key that holds one ends the list at its object).
  std::vector<std::string> first_keys;
  std::string first_escape;  // as written, e.g. "\ud800"
};

// Nothing when the text holds no lone surrogate escape. Reads any text; what is not JSON
// around the escapes is copied as it is.
std::optional<LoneSurrogates> find_lone_surrogates(std::string_view text);

}  // namespace kelu::json
