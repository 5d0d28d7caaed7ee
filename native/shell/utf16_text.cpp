#include "shell/utf16_text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace kelu::shell {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t word_at(const unsigned char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The number of ASCII bytes a word of them begins with, its high bits given (not zero).
std::size_t ascii_lead(std::uint64_t high) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::size_t>(__builtin_ctzll(high)) / 8;
  else
    return static_cast<std::size_t>(__builtin_clzll(high)) / 8;
}

// Writes sixteen bytes as sixteen units: a plain loop the compiler turns into wide moves.
void widen16(const unsigned char* from, char16_t* to) {
  for (int k = 0; k < 16; ++k) to[k] = from[k];
}

char16_t* put(char16_t* out, std::uint32_t code) {
  if (code < 0x10000) {
    *out++ = static_cast<char16_t>(code);
  } else {
    code -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
  return out;
}

// One sequence that begins at a byte above 0x7F, decoded as the WHATWG decoder does: a lead byte
// that begins nothing, or a sequence cut by a byte out of its range or by the end, is one U+FFFD,
// and the byte that broke it begins the next sequence. Answers the byte after it.
const unsigned char* decode_sequence(const unsigned char* at, const unsigned char* end,
                                     char16_t*& out) {
  const unsigned lead = *at++;
  unsigned needed = 0;
  unsigned lower = 0x80;
  unsigned upper = 0xBF;
  std::uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
    needed = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
    needed = 3;
    code = lead & 0x07;
  } else {
    *out++ = u'\uFFFD';
    return at;
  }
  for (; needed > 0; --needed) {
    if (at == end || *at < lower || *at > upper) {
      *out++ = u'\uFFFD';
      return at;
    }
    code = (code << 6) | (*at++ & 0x3F);
    lower = 0x80;
    upper = 0xBF;
  }
  out = put(out, code);
  return at;
}

// Runs part(k) on a thread of helpers, or here when no thread can be had.
template <class Part>
void run_apart(std::vector<std::jthread>& helpers, const Part& part, unsigned k) {
  try {
    helpers.emplace_back(part, k);
  } catch (const std::system_error&) {
    part(k);
  }
}

// Where a part that should end near `at` may end so that decoding the parts one after the other
// gives what decoding the whole gives. Before a byte that is not a continuation byte, a sequence
// in progress is cut by it whole or in parts alike (one U+FFFD for what came before it); and
// after three continuation bytes any sequence has ended.
std::size_t part_end(std::string_view bytes, std::size_t at) {
  for (int ahead = 0; ahead < 3 && at < bytes.size(); ++ahead, ++at)
    if ((static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80) break;
  return at;
}

}  // namespace

TextWidth text_width(std::string_view bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = at + bytes.size();
  std::uint64_t high = 0;
  // Whole words while they are ASCII; a word that is not is looked at byte by byte, and a lead
  // byte of a character past U+00FF (or a byte that begins nothing and stands for U+FFFD) ends it.
  for (; at < end; ++at) {
    while (end - at >= 8 && (word_at(at) & kHighBits) == 0) at += 8;
    if (at == end) break;
    high |= *at & 0x80u;
    if (*at >= 0xC4) return TextWidth::wide;
  }
  return high ? TextWidth::latin1 : TextWidth::ascii;
}

namespace {

std::size_t utf16_in_one(std::string_view bytes, char16_t* out) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = at + bytes.size();
  char16_t* const start = out;
  // Never more units are written than bytes are read, so sixteen units may always be written
  // where sixteen bytes are left, even past the ASCII ones that count.
  while (at < end) {
    if (end - at >= 16) {
      widen16(at, out);
      const std::uint64_t first = word_at(at) & kHighBits;
      const std::uint64_t second = word_at(at + 8) & kHighBits;
      const std::size_t ascii = first    ? ascii_lead(first)
                                : second ? 8 + ascii_lead(second)
                                         : std::size_t{16};
      at += ascii;
      out += ascii;
      if (ascii == 16) continue;
    } else if (*at < 0x80) {
      *out++ = *at++;
      continue;
    }
    // Two-byte sequences, the accented letters of most texts, without the general walk.
    if (end - at >= 2 && at[0] >= 0xC2 && at[0] <= 0xDF && (at[1] & 0xC0) == 0x80) {
      *out++ = static_cast<char16_t>(((at[0] & 0x1F) << 6) | (at[1] & 0x3F));
      at += 2;
      continue;
    }
    at = decode_sequence(at, end, out);
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

std::size_t utf16_from_utf8(std::string_view bytes, char16_t* out, unsigned threads) {
  if (threads <= 1 || bytes.size() < threads) return utf16_in_one(bytes, out);
  // Part k is decoded where its bytes begin, never past where the next part's units go.
  std::vector<std::size_t> starts{0};
  for (unsigned k = 1; k < threads; ++k)
    starts.push_back(std::max(starts.back(), part_end(bytes, bytes.size() * k / threads)));
  starts.push_back(bytes.size());
  std::vector<std::size_t> lengths(threads);
  {
    std::vector<std::jthread> helpers;
    const auto decode_part = [&](unsigned k) {
      lengths[k] =
          utf16_in_one(bytes.substr(starts[k], starts[k + 1] - starts[k]), out + starts[k]);
    };
    for (unsigned k = 1; k < threads; ++k) run_apart(helpers, decode_part, k);
    decode_part(0);
  }
  std::size_t length = lengths[0];
  for (unsigned k = 1; k < threads; ++k) {
    std::memmove(out + length, out + starts[k], lengths[k] * sizeof(char16_t));
    length += lengths[k];
  }
  return length;
}

bool copy_if_narrow(std::string_view bytes, char* out, unsigned threads) {
  threads = std::max(1u, threads);
  constexpr std::size_t kPiece = 64 * 1024;
  std::atomic<bool> wide = false;
  // A part may begin inside a character: its lead byte, in the part before, is the one looked at.
  const auto copy_part = [&](unsigned k) {
    const std::size_t to = bytes.size() * (k + 1) / threads;
    for (std::size_t at = bytes.size() * k / threads; at < to && !wide; at += kPiece) {
      const std::string_view piece = bytes.substr(at, std::min(kPiece, to - at));
      std::memcpy(out + at, piece.data(), piece.size());
      if (text_width(piece) == TextWidth::wide) wide = true;
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (unsigned k = 1; k < threads; ++k) run_apart(helpers, copy_part, k);
    copy_part(0);
  }
  return !wide;
}

}  // namespace kelu::shell
