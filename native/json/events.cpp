#include "json/events.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/hex.h"
#include "base/utf8.h"

namespace kelu::json {
namespace {

class Reader {
 public:
  Reader(std::string_view text, std::size_t max_depth, EventHandler& handler)
      : p_(text.data()), end_(text.data() + text.size()), max_depth_(max_depth), out_(handler) {}

  bool read() {
    skip_space();
    if (!value()) return false;
    for (;;) {
      skip_space();
      if (open_.empty()) return p_ == end_;
      const bool in_object = open_.back() == '{';
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        skip_space();
        if (in_object && !member_key()) return false;
        if (!value()) return false;
      } else if (*p_ == (in_object ? '}' : ']')) {
        ++p_;
        open_.pop_back();
        in_object ? out_.end_object() : out_.end_array();
      } else {
        return false;
      }
    }
  }

 private:
  void skip_space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  // `"key"` then `:`, leaving the reader before the member's value.
  bool member_key() {
    if (p_ == end_ || *p_ != '"') return false;
    std::string_view key;
    if (!string(key)) return false;
    out_.key(key);
    skip_space();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    skip_space();
    return true;
  }

  // One value. A container that is not empty stays open on the stack, its first member or
  // element read, for read() to go on with: nesting costs no recursion.
  bool value() {
    for (;;) {
      if (p_ == end_) return false;
      switch (*p_) {
        case '{':
        case '[': {
          const bool object = *p_ == '{';
          if (open_.size() + 1 > max_depth_) return false;
          ++p_;
          object ? out_.begin_object() : out_.begin_array();
          skip_space();
          if (p_ != end_ && *p_ == (object ? '}' : ']')) {
            ++p_;
            object ? out_.end_object() : out_.end_array();
            return true;
          }
          open_.push_back(object ? '{' : '[');
          if (object && !member_key()) return false;
          continue;
        }
        case '"': {
          std::string_view text;
          if (!string(text)) return false;
          out_.string_value(text);
          return true;
        }
        case 't':
          if (!literal("true")) return false;
          out_.boolean_value(true);
          return true;
        case 'f':
          if (!literal("false")) return false;
          out_.boolean_value(false);
          return true;
        case 'n':
          if (!literal("null")) return false;
          out_.null_value();
          return true;
        default:
          return number();
      }
    }
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  bool number() {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !digit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    const char* integer_end = p_;
    bool fraction = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
      fraction = true;
    }
    const char* exponent_start = p_;
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (!fraction && exponent_start == p_) {
      if (!negative) {
        std::uint64_t value = 0;
        if (std::from_chars(start, integer_end, value).ec == std::errc()) {
          out_.unsigned_value(value);
          return true;
        }
      } else {
        std::int64_t value = 0;
        if (std::from_chars(start, integer_end, value).ec == std::errc()) {
          out_.integer_value(value);
          return true;
        }
      }
    }
    // Out-of-range integers and all other numbers are doubles; beyond the double range the
    // text is refused, while a value too small to represent becomes zero.
    double value = 0;
    auto [next, error] = std::from_chars(start, p_, value);
    if (next != p_) return false;
    if (error == std::errc::result_out_of_range) {
      if (overflows(start, integer_end, exponent_start)) return false;
      value = negative ? -0.0 : 0.0;
    } else if (error != std::errc() || !std::isfinite(value)) {
      return false;
    }
    out_.float_value(value);
    return true;
  }

  // Whether an out-of-range number is too large (rather than too small): its decimal exponent,
  // counted from its first significant digit, is positive.
  bool overflows(const char* start, const char* integer_end, const char* exponent_start) const {
    const char* digits = *start == '-' ? start + 1 : start;
    long magnitude = 0;
    const char* first = digits;
    while (first < integer_end && *first == '0') ++first;
    if (first < integer_end) {
      magnitude = integer_end - first - 1;
    } else {
      // Only zeros before the point: the first significant digit lies after it.
      const char* q = integer_end + 1;
      while (q < exponent_start && *q == '0') ++q;
      magnitude = -(q - integer_end);
    }
    if (exponent_start != p_) {
      long exponent = 0;
      const char* q = exponent_start + 1;
      bool minus = *q == '-';
      if (*q == '+' || *q == '-') ++q;
      for (; q < p_ && exponent < 100'000'000; ++q) exponent = exponent * 10 + (*q - '0');
      magnitude += minus ? -exponent : exponent;
    }
    return magnitude > 0;
  }

  bool code_unit(unsigned& unit) {
    if (end_ - p_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      int h = base::hex_digit_value(p_[i]);
      if (h < 0) return false;
      unit = unit * 16 + static_cast<unsigned>(h);
    }
    p_ += 4;
    return true;
  }

  bool escape() {
    if (p_ == end_) return false;
    char c = *p_++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        scratch_ += c;
        return true;
      case 'b':
        scratch_ += '\b';
        return true;
      case 'f':
        scratch_ += '\f';
        return true;
      case 'n':
        scratch_ += '\n';
        return true;
      case 'r':
        scratch_ += '\r';
        return true;
      case 't':
        scratch_ += '\t';
        return true;
      case 'u': {
        unsigned unit = 0;
        if (!code_unit(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate alone
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          unsigned low = 0;
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
          p_ += 2;
          if (!code_unit(low) || low < 0xDC00 || low > 0xDFFF) return false;
          base::append_utf8(scratch_, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
          base::append_utf8(scratch_, unit);
        }
        return true;
      }
      default:
        return false;
    }
  }

  // One UTF-8 sequence starting at a byte >= 0x80, checked for overlong forms, surrogates and
  // values beyond U+10FFFF.
  bool utf8_sequence() {
    std::size_t length = base::utf8_sequence_length(reinterpret_cast<const unsigned char*>(p_),
                                                    static_cast<std::size_t>(end_ - p_));
    if (length == 0) return false;
    p_ += length;
    return true;
  }

  // A string after its opening quote has been seen. A string without escapes is handed over
  // as a view of the text itself; otherwise its runs of plain characters are copied whole.
  bool string(std::string_view& result) {
    ++p_;
    const char* run = p_;  // start of the plain characters not yet copied
    bool escaped = false;
    for (;;) {
      if (p_ == end_) return false;
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escaped) scratch_.clear();
        escaped = true;
        scratch_.append(run, p_);
        ++p_;
        if (!escape()) return false;
        run = p_;
      } else if (c < 0x80) {
        ++p_;
      } else if (!utf8_sequence()) {
        return false;
      }
    }
    if (escaped) {
      scratch_.append(run, p_);
      result = scratch_;
    } else {
      result = std::string_view(run, static_cast<std::size_t>(p_ - run));
    }
    ++p_;
    return true;
  }

  const char* p_;
  const char* end_;
  std::size_t max_depth_;
  EventHandler& out_;
  std::vector<char> open_;  // '{' or '[' for each container being read
  std::string scratch_;     // unescaped text of the last string that held escapes
};

}  // namespace

bool read_events(std::string_view text, std::size_t max_depth, EventHandler& handler) {
  return Reader(text, max_depth, handler).read();
}

}  // namespace kelu::json
