// Answers batches of encoding questions for the conformance comparison, one line per question,
// so that one process serves thousands of cases. Questions (hex is lower-case, two digits a byte):
//   d <name> <hex>           decode; answers "<hex of UTF-8> <1 when replacement happened, else 0>"
//   e <name> <hex of UTF-8>  encode; answers "<hex>" or "<hex> <code point hex> <offset>" on a stop
//   s <name> <first> <last>  encode each scalar value of the range (hex, surrogates skipped) on its
//                            own; answers the results joined by ",": the bytes in hex, "-" when
//                            the character was refused as it should be (nothing produced, that
//                            character at offset 0), or "!<hex>:<code point hex>:<offset>"
//   l <hex of a label>       get an encoding; answers its canonical name, or "-"
//   labels                   answers every label of the table, separated by spaces
// Names are canonical names. A question the probe cannot read gets "?".
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "base/hex.h"
#include "base/utf8.h"
#include "encoding/detail/codec.h"
#include "encoding/detail/labels.h"
#include "encoding/encoding.h"

namespace {

using namespace kelu::encoding;
namespace base = kelu::base;

std::optional<Encoding> by_name(std::string_view name) {
  for (std::size_t i = 0; i < encoding_count; ++i) {
    auto e = static_cast<Encoding>(i);
    if (canonical_name(e) == name) return e;
  }
  return std::nullopt;
}

std::optional<std::string> from_hex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = base::hex_digit_value(hex[i]), lo = base::hex_digit_value(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(hi << 4 | lo));
  }
  return bytes;
}

void put_hex(std::string& out, std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
}

void put_number_hex(std::string& out, std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", value);
  out += buffer;
}

std::optional<char32_t> number_hex(std::string_view hex) {
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  if (error != std::errc{} || end != hex.data() + hex.size()) return std::nullopt;
  return static_cast<char32_t>(value);
}

// Splits off the next word of a line.
std::string_view word(std::string_view& line) {
  std::size_t end = line.find(' ');
  std::string_view w = line.substr(0, end);
  line = end == std::string_view::npos ? std::string_view{} : line.substr(end + 1);
  return w;
}

void answer_encode(std::string& out, const Encoded& e) {
  put_hex(out, e.bytes);
  if (e.unmappable) {
    out.push_back(' ');
    put_number_hex(out, e.unmappable->code_point);
    out.push_back(' ');
    out += std::to_string(e.unmappable->offset);
  }
}

bool answer(std::string_view line, std::string& out) {
  std::string_view kind = word(line);
  if (kind == "labels") {
    bool first = true;
    for (const auto& entry : detail::label_table()) {
      if (!first) out.push_back(' ');
      out += entry.label;
      first = false;
    }
    return true;
  }
  if (kind == "l") {
    auto label = from_hex(word(line));
    if (!label) return false;
    auto e = get_encoding(*label);
    out += e ? canonical_name(*e) : "-";
    return true;
  }
  auto encoding = by_name(word(line));
  if (!encoding) return false;
  if (kind == "d") {
    auto bytes = from_hex(word(line));
    if (!bytes) return false;
    Decoded d = decode(*encoding, *bytes);
    put_hex(out, d.text);
    out += d.had_errors ? " 1" : " 0";
    return true;
  }
  if (!has_encoder(*encoding)) return false;
  if (kind == "e") {
    auto text = from_hex(word(line));
    if (!text) return false;
    answer_encode(out, encode(*encoding, *text));
    return true;
  }
  if (kind == "s") {
    auto from = number_hex(word(line)), to = number_hex(word(line));
    if (!from || !to) return false;
    std::string text;
    bool separator = false;
    for (char32_t cp = *from; cp <= *to && cp <= 0x10FFFF; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      if (separator) out.push_back(',');
      separator = true;
      text.clear();
      base::append_utf8(text, cp);
      Encoded e = encode(*encoding, text);
      if (e.unmappable && e.bytes.empty() && e.unmappable->code_point == cp &&
          e.unmappable->offset == 0) {
        out.push_back('-');
      } else if (e.unmappable) {
        out.push_back('!');
        put_hex(out, e.bytes);
        out.push_back(':');
        put_number_hex(out, e.unmappable->code_point);
        out.push_back(':');
        out += std::to_string(e.unmappable->offset);
      } else {
        put_hex(out, e.bytes);
      }
    }
    return true;
  }
  return false;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line, out;
  while (std::getline(std::cin, line)) {
    std::size_t mark = out.size();
    if (!answer(line, out)) {
      out.resize(mark);
      out.push_back('?');
    }
    out.push_back('\n');
    if (out.size() > (1u << 20)) {
      std::cout << out;
      out.clear();
    }
  }
  std::cout << out;
  return 0;
}
