#include "base/utf8_simd.h"

// Validation 32 bytes at a time with AVX2, by table lookups on the high and low nibbles of each
// byte and of the byte before it (the method of Keiser and Lemire, "Validating UTF-8 in less
// than one instruction per byte"). Each error class is one bit; a byte pair is wrong when the
// three lookups share a bit, and a byte is wrong when it is (or is not) a continuation byte that
// the lead two or three bytes back asks for (or does not).
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelu::base {
namespace {

#if defined(__x86_64__)

constexpr char too_short = 1 << 0;  // a lead, then no continuation
constexpr char too_long = 1 << 1;   // ASCII, then a continuation
constexpr char overlong_3 = 1 << 2;
constexpr char too_large = 1 << 3;
constexpr char surrogate = 1 << 4;
constexpr char overlong_2 = 1 << 5;
constexpr char too_large_1000 = 1 << 6;
constexpr char overlong_4 = 1 << 6;
constexpr char two_conts = static_cast<char>(1 << 7);  // a continuation after a continuation
constexpr char carry = too_short | too_long | two_conts;

#define KELU_TWICE(...) _mm256_setr_epi8(__VA_ARGS__, __VA_ARGS__)

__attribute__((target("avx2"))) inline __m256i nibble_lookup(__m256i table, __m256i index) {
  return _mm256_shuffle_epi8(table, index);
}

// The bytes of input shifted by n (1 to 3) places, with the last bytes of prev coming in.
template <int n>
__attribute__((target("avx2"))) inline __m256i previous(__m256i input, __m256i prev) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(prev, input, 0x21), 16 - n);
}

__attribute__((target("avx2"))) std::size_t vector_prefix(const unsigned char* p, std::size_t n) {
  const __m256i byte_1_high = KELU_TWICE(
      too_long, too_long, too_long, too_long, too_long, too_long, too_long, too_long, two_conts,
      two_conts, two_conts, two_conts, too_short | overlong_2, too_short,
      too_short | overlong_3 | surrogate, too_short | too_large | too_large_1000 | overlong_4);
  const __m256i byte_1_low =
      KELU_TWICE(carry | overlong_3 | overlong_2 | overlong_4, carry | overlong_2, carry, carry,
                 carry | too_large, carry | too_large | too_large_1000,
                 carry | too_large | too_large_1000, carry | too_large | too_large_1000,
                 carry | too_large | too_large_1000, carry | too_large | too_large_1000,
                 carry | too_large | too_large_1000, carry | too_large | too_large_1000,
                 carry | too_large | too_large_1000, carry | too_large | too_large_1000 | surrogate,
                 carry | too_large | too_large_1000, carry | too_large | too_large_1000);
  const __m256i byte_2_high = KELU_TWICE(
      too_short, too_short, too_short, too_short, too_short, too_short, too_short, too_short,
      too_long | overlong_2 | two_conts | overlong_3 | too_large_1000 | overlong_4,
      too_long | overlong_2 | two_conts | overlong_3 | too_large,
      too_long | overlong_2 | two_conts | surrogate | too_large,
      too_long | overlong_2 | two_conts | surrogate | too_large, too_short, too_short, too_short,
      too_short);
  // Bytes that may not end the data: leads of sequences longer than the room left after them.
  const __m256i incomplete_above =
      _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                       static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
  const __m256i low_nibble = _mm256_set1_epi8(0x0F);

  __m256i prev_input = _mm256_setzero_si256();
  __m256i prev_incomplete = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i error;
    if (_mm256_movemask_epi8(input) == 0) {
      error = prev_incomplete;
    } else {
      __m256i prev1 = previous<1>(input, prev_input);
      __m256i special = _mm256_and_si256(
          _mm256_and_si256(
              nibble_lookup(byte_1_high, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), low_nibble)),
              nibble_lookup(byte_1_low, _mm256_and_si256(prev1, low_nibble))),
          nibble_lookup(byte_2_high, _mm256_and_si256(_mm256_srli_epi16(input, 4), low_nibble)));
      __m256i third =
          _mm256_subs_epu8(previous<2>(input, prev_input), _mm256_set1_epi8(0xE0 - 0x80));
      __m256i fourth =
          _mm256_subs_epu8(previous<3>(input, prev_input), _mm256_set1_epi8(0xF0 - 0x80));
      __m256i must_continue = _mm256_and_si256(_mm256_or_si256(third, fourth),
                                               _mm256_set1_epi8(static_cast<char>(0x80)));
      error = _mm256_xor_si256(must_continue, special);
    }
    if (!_mm256_testz_si256(error, error)) break;
    prev_incomplete = _mm256_subs_epu8(input, incomplete_above);
    prev_input = input;
  }
  // Everything before block i is valid but for a sequence that block i was to finish: go back
  // to its lead.
  for (std::size_t j = i; j > 0 && i - j < 3;) {
    unsigned char b = p[--j];
    if ((b & 0xC0) == 0x80) continue;
    std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (j + length > i) return j;
    break;
  }
  return i;
}

#undef KELU_TWICE

#endif

}  // namespace

std::size_t utf8_vector_prefix(const unsigned char* p, std::size_t n) {
#if defined(__x86_64__)
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  if (avx2) return vector_prefix(p, n);
#endif
  (void)p;
  (void)n;
  return 0;
}

}  // namespace kelu::base
