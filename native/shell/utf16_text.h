#pragma once

// UTF-8 bytes turned into the UTF-16 code units of the page's strings, exactly as the page's own
// UTF-8 decoder turns them (each invalid sequence one U+FFFD, as the WHATWG decoder replaces it),
// for the web process extension to make the page's string without the page's decoder. Plain C++,
// so that it is tested without a web process.

#include <cstddef>
#include <string_view>

namespace kelu::shell {

// The narrowest code units the decoding of some bytes fits in: the page's engine keeps a string
// of Latin-1 characters in 8-bit units, and wider ones in 16-bit units.
enum class TextWidth { ascii, latin1, wide };

// The width of bytes' decoded text. `latin1` may also be said of bytes whose decoding holds a
// U+FFFD (a sequence left invalid with no byte above 0xC3 in it); `wide` never errs.
TextWidth text_width(std::string_view bytes);

// Copies bytes into out, which has room for them, while their text's characters are all Latin-1,
// by `threads` threads each copying a part; false, out filled in part, as soon as a piece of them
// shows a wider one. A piece is checked just after its copy, still in the processor's cache.
bool copy_if_narrow(std::string_view bytes, char* out, unsigned threads = 1);

// Decodes bytes into out, which has room for bytes.size() units (never more are needed);
// answers the number of units written. With more than one thread, each decodes a part of the
// bytes cut where a character may begin (the result is the same), and the parts' units are then
// moved together: on a big text the fresh pages of out cost more than the decoding, and threads
// take them in parallel.
std::size_t utf16_from_utf8(std::string_view bytes, char16_t* out, unsigned threads = 1);

}  // namespace kelu::shell
