#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "encoding/detail/ascii.h"
#include "encoding/detail/codec.h"
#include "encoding/detail/sink.h"

// The 28 single-byte encodings, each described by its index: bytes 00-7F are ASCII, 80-FF the
// index's code points. Both directions work from tables built once per index on first use.
namespace kelu::encoding::detail {
namespace {

// Every index of the family (ISO-8859-8-I shares ISO-8859-8's), so each gets one slot of tables.
const std::array<const index::Table*, 27> family = {
    &index::ibm866,       &index::iso_8859_2,   &index::iso_8859_3,     &index::iso_8859_4,
    &index::iso_8859_5,   &index::iso_8859_6,   &index::iso_8859_7,     &index::iso_8859_8,
    &index::iso_8859_10,  &index::iso_8859_13,  &index::iso_8859_14,    &index::iso_8859_15,
    &index::iso_8859_16,  &index::koi8_r,       &index::koi8_u,         &index::macintosh,
    &index::windows_874,  &index::windows_1250, &index::windows_1251,   &index::windows_1252,
    &index::windows_1253, &index::windows_1254, &index::windows_1255,   &index::windows_1256,
    &index::windows_1257, &index::windows_1258, &index::x_mac_cyrillic,
};

// The UTF-8 form of one byte: up to three bytes, then the length in the fourth, so a loop
// stores all four and moves on by the length without a branch.
using Utf8Form = std::array<char, 4>;

// Code point to byte, for code points up to U+FFFF (no index of the family goes beyond):
// 256 pages of 256 bytes, pages without any mapping sharing one page of zeros. 0 means no byte,
// except for U+0000 itself.
using Page = std::array<unsigned char, 256>;

struct Tables {
  std::once_flag decode_once;
  std::array<Utf8Form, 256> utf8{};
  std::array<bool, 256> unmapped{};
  bool has_unmapped = false;

  std::once_flag encode_once;
  std::array<const Page*, 256> pages{};
  std::unique_ptr<Page[]> own_pages;
};

const Page zero_page{};

Tables& tables_of(const index::Table& table) {
  static std::array<Tables, family.size()> all;
  for (std::size_t slot = 0; slot < family.size(); ++slot) {
    if (family[slot] == &table) return all[slot];
  }
  // Only the family's indexes reach this file; anything else is a programming error.
  std::abort();
}

const Tables& decode_tables(const index::Table& table) {
  Tables& t = tables_of(table);
  std::call_once(t.decode_once, [&] {
    for (unsigned b = 0; b < 256; ++b) {
      char32_t cp = b < 0x80 ? b : table.at(b - 0x80);
      if (b >= 0x80 && cp == 0) {
        cp = replacement_character;
        t.unmapped[b] = true;
        t.has_unmapped = true;
      }
      std::string bytes;
      append_utf8(bytes, cp);
      Utf8Form& form = t.utf8[b];
      bytes.copy(form.data(), bytes.size());
      form[3] = static_cast<char>(bytes.size());
    }
  });
  return t;
}

const Tables& encode_tables(const index::Table& table) {
  Tables& t = tables_of(table);
  std::call_once(t.encode_once, [&] {
    std::array<std::size_t, 256> page_of{};  // 1 + the own page of each high byte, 0 for none
    std::size_t count = 1;
    page_of[0] = 1;
    for (std::size_t i = 0; i < table.size; ++i) {
      char32_t cp = table.code_points[i];
      if (cp != 0 && cp < 0x10000 && page_of[cp >> 8] == 0) page_of[cp >> 8] = ++count;
    }
    t.own_pages = std::make_unique<Page[]>(count);
    for (unsigned b = 0; b < 0x80; ++b) t.own_pages[0][b] = static_cast<unsigned char>(b);
    // The first pointer wins when an index maps two bytes to one code point.
    for (std::size_t i = table.size; i-- > 0;) {
      char32_t cp = table.code_points[i];
      if (cp == 0 || cp >= 0x10000) continue;
      t.own_pages[page_of[cp >> 8] - 1][cp & 0xFF] = static_cast<unsigned char>(0x80 + i);
    }
    for (std::size_t hi = 0; hi < 256; ++hi) {
      t.pages[hi] = page_of[hi] != 0 ? &t.own_pages[page_of[hi] - 1] : &zero_page;
    }
  });
  return t;
}

}  // namespace

bool decode_single_byte(const index::Table& table, std::string_view bytes, std::string& out) {
  const Tables& t = decode_tables(table);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();

  // First pass: the exact output size, and whether any byte has no code point.
  std::size_t size = 0;
  bool errors = false;
  for (std::size_t i = 0; i < n;) {
    std::size_t run = ascii_run(p + i, n - i);
    size += run;
    i += run;
    for (; i < n && p[i] >= 0x80; ++i) {
      size += static_cast<std::size_t>(t.utf8[p[i]][3]);
      errors |= t.unmapped[p[i]];
    }
  }
  out.reserve(out.size() + size);

  Sink sink(out);
  constexpr std::size_t step = 8;
  std::size_t i = 0;
  for (; i + step <= n; i += step) {
    std::uint64_t word = load8(p + i);
    char* d = sink.room(step * 3 + 1);
    if ((word & high_bits) == 0) {
      std::memcpy(d, &word, step);
      sink.commit(step);
      continue;
    }
    std::size_t k = 0;
    for (std::size_t j = 0; j < step; ++j) {
      const Utf8Form& form = t.utf8[p[i + j]];
      std::memcpy(d + k, form.data(), 4);
      k += static_cast<std::size_t>(form[3]);
    }
    sink.commit(k);
  }
  for (; i < n; ++i) {
    const Utf8Form& form = t.utf8[p[i]];
    char* d = sink.room(4);
    std::memcpy(d, form.data(), 4);
    sink.commit(static_cast<std::size_t>(form[3]));
  }
  return errors;
}

Stop encode_single_byte(const index::Table& table, std::string_view text, std::string& out) {
  const Tables& t = encode_tables(table);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  out.reserve(out.size() + n);
  Sink sink(out);
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t run = ascii_run(p + pos, n - pos);
    sink.append(text.substr(pos, run));
    pos += run;
    while (pos < n && p[pos] >= 0x80) {
      std::size_t at = pos;
      char32_t cp = next_scalar(text, pos);
      unsigned char byte = cp < 0x10000 ? (*t.pages[cp >> 8])[cp & 0xFF] : 0;
      if (byte == 0) return Unmappable{cp, at};
      sink.put_byte(byte);
    }
  }
  return std::nullopt;
}

}  // namespace kelu::encoding::detail
