#include <cstdint>

#include "encoding/detail/jis0208.h"
#include "encoding/detail/multibyte.h"

// ISO-2022-JP: escape sequences switch between ASCII, JIS X 0201 Roman, half-width katakana
// (decoded only) and JIS X 0208. The shift and escape controls never stand for themselves.
namespace kelu::encoding::detail {
namespace {

bool is_control_of_the_scheme(std::uint32_t value) {
  return value == 0x0E || value == 0x0F || value == 0x1B;
}

// How many bytes from p on, at most n, are ASCII that the ASCII state passes through.
std::size_t plain_ascii_run(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && p[i] < 0x80 && !is_control_of_the_scheme(p[i])) ++i;
  return i;
}

bool is_jis_byte(unsigned byte) {
  return byte - 0x21 <= 0x7E - 0x21;
}

// Decodes the JIS X 0208 characters from p[i] on, each two bytes in 21-7E, while they last, and
// returns the position after them. Two bytes without a character are one error.
std::size_t decode_jis0208_run(const unsigned char* p, std::size_t i, std::size_t n, Sink& sink,
                               bool& errors) {
  const Utf8Index& forms = jis0208_forms();
  do {
    char* start = sink.room(Sink::max_room);
    char* last = start + Sink::max_room - DecodeOutput::max_step;
    DecodeOutput output(start);
    do {
      if (!output.put(forms.at((p[i] - 0x21) * 94 + (p[i + 1] - 0x21)))) output.fail();
      i += 2;
    } while (i + 1 < n && (is_jis_byte(p[i]) & is_jis_byte(p[i + 1])) && output.cursor() <= last);
    sink.commit(static_cast<std::size_t>(output.cursor() - start));
    errors = errors || output.errors();
  } while (i + 1 < n && is_jis_byte(p[i]) && is_jis_byte(p[i + 1]));
  return i;
}

enum class Mode : std::uint8_t {
  ascii,
  roman,
  katakana,
  lead_byte,
  trail_byte,
  escape_start,
  escape
};

}  // namespace

bool decode_iso_2022_jp(std::string_view bytes, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  out.reserve(out.size() + n + n / 2);
  Sink sink(out);
  bool errors = false;
  auto fail = [&] {
    sink.put(replacement_character);
    errors = true;
  };
  Mode mode = Mode::ascii;
  Mode output_mode = Mode::ascii;
  unsigned lead = 0;
  // Set right after an escape sequence: a second one straight after it is an error, so that
  // escapes cannot hide text.
  bool just_escaped = false;
  // Each turn reads the byte at i, or the end of the input when i == n. A byte the standard
  // puts back into the input is read again by leaving i where it is (or stepping back).
  std::size_t i = 0;
  for (;;) {
    const bool end = i == n;
    const unsigned b = end ? 0x100 : p[i];
    switch (mode) {
      case Mode::ascii:
      case Mode::roman:
      case Mode::katakana:
      case Mode::lead_byte:
        if (end) return errors;
        if (b == 0x1B) {
          mode = Mode::escape_start;
          ++i;
          break;
        }
        just_escaped = false;
        ++i;
        if (mode == Mode::ascii) {
          if (b < 0x80 && !is_control_of_the_scheme(b)) {
            std::size_t run = plain_ascii_run(p + i, n - i);
            sink.put(b);
            sink.append(bytes.substr(i, run));
            i += run;
          } else {
            fail();
          }
        } else if (mode == Mode::roman) {
          if (b == 0x5C) {
            sink.put(0x00A5);
          } else if (b == 0x7E) {
            sink.put(0x203E);
          } else if (b < 0x80 && !is_control_of_the_scheme(b)) {
            sink.put(b);
          } else {
            fail();
          }
        } else if (mode == Mode::katakana) {
          if (b >= 0x21 && b <= 0x5F) {
            sink.put(0xFF61 - 0x21 + b);
          } else {
            fail();
          }
        } else if (b >= 0x21 && b <= 0x7E) {
          lead = b;
          mode = Mode::trail_byte;
          // Whole characters, as long as they follow one another, skip the state machine.
          if (i < n && is_jis_byte(p[i])) {
            i = decode_jis0208_run(p, i - 1, n, sink, errors);
            mode = Mode::lead_byte;
          }
        } else {
          fail();
        }
        break;
      case Mode::trail_byte:
        if (end) {
          // The end of the input is read again, in the lead byte state, after the error.
          mode = Mode::lead_byte;
          fail();
          break;
        }
        ++i;
        if (b == 0x1B) {
          mode = Mode::escape_start;
          fail();
          break;
        }
        mode = Mode::lead_byte;
        if (b >= 0x21 && b <= 0x7E) {
          if (char32_t cp = index::jis0208.at((lead - 0x21) * 94 + (b - 0x21))) {
            sink.put(cp);
            break;
          }
        }
        fail();
        break;
      case Mode::escape_start:
        if (b == 0x24 || b == 0x28) {
          lead = b;
          mode = Mode::escape;
          ++i;
          break;
        }
        // The byte after ESC is read again in the state the text was in.
        just_escaped = false;
        mode = output_mode;
        fail();
        break;
      case Mode::escape: {
        Mode next = Mode::escape;
        if (lead == 0x28 && b == 0x42) next = Mode::ascii;
        if (lead == 0x28 && b == 0x4A) next = Mode::roman;
        if (lead == 0x28 && b == 0x49) next = Mode::katakana;
        if (lead == 0x24 && (b == 0x40 || b == 0x42)) next = Mode::lead_byte;
        lead = 0;
        if (next != Mode::escape) {
          mode = output_mode = next;
          if (just_escaped) fail();
          just_escaped = true;
          ++i;
          break;
        }
        // Not an escape sequence: the byte after ESC, and this one, are read again.
        --i;
        just_escaped = false;
        mode = output_mode;
        fail();
        break;
      }
    }
  }
}

Stop encode_iso_2022_jp(std::string_view text, std::string& out) {
  enum class State : std::uint8_t { ascii, roman, jis0208 };
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  out.reserve(out.size() + n);
  Sink sink(out);
  State state = State::ascii;
  const ReverseIndex& row_cell = jis0208_row_cell();
  auto switch_to = [&](State next) {
    char* d = sink.room(3);
    d[0] = 0x1B;
    d[1] = next == State::jis0208 ? '$' : '(';
    d[2] = next == State::roman ? 'J' : 'B';
    sink.commit(3);
    state = next;
  };
  std::size_t pos = 0;
  while (pos < n) {
    if (state == State::ascii) {
      std::size_t run = plain_ascii_run(p + pos, n - pos);
      sink.append(text.substr(pos, run));
      pos += run;
      if (pos == n) break;
    }
    const std::size_t at = pos;
    const char32_t cp = next_scalar(text, pos);
    // A character that needs another state first switches, then is taken again.
    for (;;) {
      if (state != State::jis0208 && is_control_of_the_scheme(cp)) return Unmappable{cp, at};
      if (state == State::ascii && cp < 0x80) {
        sink.put_byte(static_cast<unsigned char>(cp));
        break;
      }
      if (state == State::roman &&
          ((cp < 0x80 && cp != 0x5C && cp != 0x7E) || cp == 0xA5 || cp == 0x203E)) {
        sink.put_byte(static_cast<unsigned char>(cp == 0xA5 ? 0x5C : cp == 0x203E ? 0x7E : cp));
        break;
      }
      if (cp < 0x80) {
        switch_to(State::ascii);
        continue;
      }
      if ((cp == 0xA5 || cp == 0x203E) && state != State::roman) {
        switch_to(State::roman);
        continue;
      }
      char32_t wide = cp == 0x2212 ? 0xFF0D : cp;
      // Half-width katakana have no state of their own here: they become full-width.
      if (wide >= 0xFF61 && wide <= 0xFF9F) wide = index::iso_2022_jp_katakana.at(wide - 0xFF61);
      std::uint16_t bytes = row_cell.bytes(wide);
      if (bytes == 0) {
        // Refused in the JIS X 0208 state, the character is taken again after a return to
        // ASCII, so the text before the stop ends in ASCII.
        if (state == State::jis0208) switch_to(State::ascii);
        return Unmappable{cp, at};
      }
      if (state != State::jis0208) {
        switch_to(State::jis0208);
        continue;
      }
      char* d = sink.room(2);
      d[0] = static_cast<char>(bytes >> 8);
      d[1] = static_cast<char>(bytes & 0xFF);
      sink.commit(2);
      break;
    }
  }
  if (state != State::ascii) switch_to(State::ascii);
  return std::nullopt;
}

}  // namespace kelu::encoding::detail
