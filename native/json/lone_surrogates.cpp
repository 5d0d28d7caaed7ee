#include "json/lone_surrogates.h"

#include <cstdint>

#include "base/hex.h"
#include "json/json.h"

namespace kelu::json {
namespace {

// The code unit of a "\uXXXX" escape starting at `at`, if one is there.
std::optional<std::uint16_t> escaped_unit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  std::uint16_t unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    int digit = base::hex_digit_value(text[i]);
    if (digit < 0) return std::nullopt;
    unit = static_cast<std::uint16_t>(unit * 16 + digit);
  }
  return unit;
}

bool is_high(std::uint16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low(std::uint16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// One open object or array, and for an object the key of the member being read.
struct Container {
  bool object;
  bool expecting_key;
  std::string key;
};

// The key a string token names: its decoded text when it reads as JSON, else its raw text.
std::string key_text(std::string_view token) {
  base::Expected<Json> parsed = parse(token);
  if (parsed.ok() && parsed->is_string()) return parsed->get<std::string>();
  return std::string(token.substr(1, token.size() >= 2 ? token.size() - 2 : 0));
}

}  // namespace

std::optional<LoneSurrogates> find_lone_surrogates(std::string_view text) {
  LoneSurrogates out;
  out.mended.reserve(text.size());
  std::vector<Container> open;
  bool found = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '"') {
      if (c == '{' || c == '[')
        open.push_back({c == '{', c == '{', {}});
      else if ((c == '}' || c == ']') && !open.empty())
        open.pop_back();
      else if (c == ':' && !open.empty())
        open.back().expecting_key = false;
      else if (c == ',' && !open.empty() && open.back().object)
        open.back().expecting_key = true;
      out.mended += c;
      ++i;
      continue;
    }
    // A string token: copied, its lone surrogate escapes mended.
    const std::size_t mended_start = out.mended.size();
    const bool is_key = !open.empty() && open.back().object && open.back().expecting_key;
    out.mended += c;
    ++i;
    while (i < text.size() && text[i] != '"') {
      if (text[i] != '\\' || i + 1 >= text.size()) {
        out.mended += text[i++];
        continue;
      }
      std::optional<std::uint16_t> unit = escaped_unit(text, i);
      if (!unit) {  // another escape: both characters as they are
        out.mended.append(text.substr(i, 2));
        i += 2;
        continue;
      }
      std::optional<std::uint16_t> next = is_high(*unit) ? escaped_unit(text, i + 6) : std::nullopt;
      if (next && is_low(*next)) {  // a pair: one character
        out.mended.append(text.substr(i, 12));
        i += 12;
        continue;
      }
      if (is_high(*unit) || is_low(*unit)) {
        if (!found) {
          found = true;
          out.first_escape = std::string(text.substr(i, 6));
          for (const Container& container : open)
            if (container.object && !container.expecting_key)
              out.first_keys.push_back(container.key);
        }
        out.mended += "\\ufffd";
      } else {
        out.mended.append(text.substr(i, 6));
      }
      i += 6;
    }
    if (i < text.size()) {
      out.mended += '"';
      ++i;
    }
    if (is_key) open.back().key = key_text(std::string_view(out.mended).substr(mended_start));
  }
  if (!found) return std::nullopt;
  return out;
}

}  // namespace kelu::json
