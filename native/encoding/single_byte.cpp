#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

#include "base/ascii.h"
#include "encoding/detail/codec.h"
#include "encoding/detail/sink.h"

// The 28 single-byte encodings, each described by its index: bytes 00-7F are ASCII, 80-FF the
// index's code points. Both directions work from tables built once per index on first use.
namespace kelu::encoding::detail {
namespace {

// The family: each encoding with its index (ISO-8859-8-I shares ISO-8859-8's). Each distinct
// index gets the tables of the first entry that has it.
struct Member {
  Encoding encoding;
  const index::Table* table;
};
const std::array<Member, 28> family = {{
    {Encoding::ibm866, &index::ibm866},
    {Encoding::iso_8859_2, &index::iso_8859_2},
    {Encoding::iso_8859_3, &index::iso_8859_3},
    {Encoding::iso_8859_4, &index::iso_8859_4},
    {Encoding::iso_8859_5, &index::iso_8859_5},
    {Encoding::iso_8859_6, &index::iso_8859_6},
    {Encoding::iso_8859_7, &index::iso_8859_7},
    {Encoding::iso_8859_8, &index::iso_8859_8},
    {Encoding::iso_8859_8_i, &index::iso_8859_8},
    {Encoding::iso_8859_10, &index::iso_8859_10},
    {Encoding::iso_8859_13, &index::iso_8859_13},
    {Encoding::iso_8859_14, &index::iso_8859_14},
    {Encoding::iso_8859_15, &index::iso_8859_15},
    {Encoding::iso_8859_16, &index::iso_8859_16},
    {Encoding::koi8_r, &index::koi8_r},
    {Encoding::koi8_u, &index::koi8_u},
    {Encoding::macintosh, &index::macintosh},
    {Encoding::windows_874, &index::windows_874},
    {Encoding::windows_1250, &index::windows_1250},
    {Encoding::windows_1251, &index::windows_1251},
    {Encoding::windows_1252, &index::windows_1252},
    {Encoding::windows_1253, &index::windows_1253},
    {Encoding::windows_1254, &index::windows_1254},
    {Encoding::windows_1255, &index::windows_1255},
    {Encoding::windows_1256, &index::windows_1256},
    {Encoding::windows_1257, &index::windows_1257},
    {Encoding::windows_1258, &index::windows_1258},
    {Encoding::x_mac_cyrillic, &index::x_mac_cyrillic},
}};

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
  std::array<bool, 256> unmapped{};  // the bytes that have no code point and become U+FFFD
  bool has_unmapped = false;

  std::once_flag encode_once;
  std::array<const Page*, 256> pages{};
  std::unique_ptr<Page[]> own_pages;
};

const Page zero_page{};

Tables& tables_of(const index::Table& table) {
  static std::array<Tables, family.size()> all;
  for (std::size_t slot = 0; slot < family.size(); ++slot) {
    if (family[slot].table == &table) return all[slot];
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
      base::append_utf8(bytes, cp);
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

// The decoding loop; the check of bytes without a code point is compiled in only for the
// indexes that have such bytes. 32 bytes at a time: ASCII is stored as it is, in pieces of 32
// (the excess is overwritten next), and each byte above ASCII through its form, found by the
// mask of high bits. Blocks go by chunks that fill the sink at most, and everything the inner
// loop touches is local, so that its stores (which may alias anything) force no reloads.
template <bool check>
bool decode_with(const Tables& t, const unsigned char* p, std::size_t n, Sink& sink,
                 std::bool_constant<check>) {
  const Utf8Form* forms = t.utf8.data();
  const bool* unmapped_bytes = t.unmapped.data();
  bool unmapped = false;
  auto put = [&](char* d, unsigned char b) {
    std::memcpy(d, forms[b].data(), 4);
    if constexpr (check) unmapped |= unmapped_bytes[b];
    return static_cast<std::size_t>(forms[b][3]);
  };
  constexpr std::size_t block = 32;
  constexpr std::size_t block_output = block * 3;  // at most, plus a piece of excess at the end
  constexpr std::size_t chunk_blocks = (Sink::capacity - block) / block_output;
  std::size_t i = 0;
  // A block must be followed by another, as the pieces of 32 read past it.
  while (i + 2 * block <= n) {
    std::size_t blocks = std::min((n - i - block) / block, chunk_blocks);
    char* const start = sink.room(blocks * block_output + block);
    char* d = start;
    for (const std::size_t end = i + blocks * block; i < end; i += block) {
      std::uint32_t high = 0;
      for (std::size_t w = 0; w < block / 8; ++w)
        high |= base::high_bit_mask(base::load8(p + i + 8 * w)) << (8 * w);
      std::memcpy(d, p + i, block);
      std::size_t done = 0;
      for (; high != 0; high &= high - 1) {
        auto at = static_cast<std::size_t>(std::countr_zero(high));
        d += at - done;
        d += put(d, p[i + at]);
        done = at + 1;
        std::memcpy(d, p + i + done, block);
      }
      d += block - done;
    }
    sink.commit(static_cast<std::size_t>(d - start));
  }
  for (; i < n; ++i) sink.commit(put(sink.room(4), p[i]));
  return unmapped;
}

}  // namespace

const index::Table* single_byte_index(Encoding encoding) {
  for (const Member& member : family) {
    if (member.encoding == encoding) return member.table;
  }
  return nullptr;
}

bool decode_single_byte(const index::Table& table, std::string_view bytes, std::string& out) {
  const Tables& t = decode_tables(table);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();

  // At most three bytes of UTF-8 for each byte above ASCII: reserving that much costs little,
  // as the pages of a large output that are never written are never mapped.
  std::size_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) high += base::high_byte_count(base::load8(p + i));
  for (; i < n; ++i) high += p[i] >> 7;
  out.reserve(out.size() + n + 2 * high);

  Sink sink(out);
  return t.has_unmapped ? decode_with(t, p, n, sink, std::true_type{})
                        : decode_with(t, p, n, sink, std::false_type{});
}

Stop encode_single_byte(const index::Table& table, std::string_view text, std::string& out) {
  const Tables& t = encode_tables(table);
  const Page* const* pages = t.pages.data();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  out.reserve(out.size() + n);
  Sink sink(out);
  auto byte_of = [&](char32_t cp) -> unsigned char {
    return cp < 0x10000 ? (*pages[cp >> 8])[cp & 0xFF] : 0;
  };

  // 32 bytes at a time, as the decoder does: ASCII stored in pieces of 32, each character above
  // it looked up, found by the mask of high bits (a character may end past the block).
  constexpr std::size_t block = 32;
  std::size_t pos = 0;
  while (pos + 3 * block <= n) {
    char* const start = sink.room(Sink::capacity);
    char* const limit = start + Sink::capacity - 2 * block;
    char* d = start;
    while (d <= limit && pos + 3 * block <= n) {
      std::uint32_t high = 0;
      for (std::size_t w = 0; w < block / 8; ++w)
        high |= base::high_bit_mask(base::load8(p + pos + 8 * w)) << (8 * w);
      std::memcpy(d, p + pos, block);
      std::size_t done = 0;
      while (high != 0) {
        auto at = static_cast<std::size_t>(std::countr_zero(high));
        d += at - done;
        std::size_t next = pos + at;
        char32_t cp = next_scalar(text, next);
        unsigned char byte = byte_of(cp);
        if (byte == 0) {
          sink.commit(static_cast<std::size_t>(d - start));
          return Unmappable{cp, pos + at};
        }
        *d++ = static_cast<char>(byte);
        done = next - pos;
        std::memcpy(d, p + pos + done, block);
        high = done >= block ? 0 : high & (~std::uint32_t{0} << done);
      }
      if (done < block) {
        d += block - done;
        done = block;
      }
      pos += done;
    }
    sink.commit(static_cast<std::size_t>(d - start));
  }

  while (pos < n) {
    if (p[pos] < 0x80) {
      sink.put_byte(p[pos++]);
      continue;
    }
    std::size_t at = pos;
    char32_t cp = next_scalar(text, pos);
    unsigned char byte = byte_of(cp);
    if (byte == 0) return Unmappable{cp, at};
    sink.put_byte(byte);
  }
  return std::nullopt;
}

}  // namespace kelu::encoding::detail
