#pragma once

// Reading a text file: size classes, detection, decoding, line-ending statistics.

#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "textio/encoding_names.h"
#include "textio/records.h"

namespace kelu::textio {

inline constexpr std::uint64_t huge_file_limit = 1073741824;  // largest size read at all
inline constexpr std::uint64_t large_file_limit = 52428800;   // largest size read unforced

// A file's bytes turned into text: everything read_text_file learns from the content.
struct DecodedText {
  std::string text;  // LF line ends only
  EncodingKind kind;
  bool bom = false;
  bool lossy = false;
  Eol eol = Eol::crlf;
  bool mixed_eol = false;
};

// Decodes with the given kind (its own byte-order mark skipped), or detects: byte-order mark,
// UTF-16 sniff, binary test, UTF-8, legacy guess. Nothing when detection finds binary content.
std::optional<DecodedText> decode_text(std::string bytes, const std::optional<EncodingKind>& given);

// When `bytes`, read from the file open at fd up to its position, end inside a UTF-8 character,
// adds the rest of that character from what the file already holds past them: a writer caught
// halfway through it. At most `room` bytes are added; none when the file holds no more.
void complete_last_character(int fd, std::string& bytes, std::size_t room);

using ReadTextResult = base::Expected<ReadResult, AppError>;

// The whole read of one file; `encoding` nothing means detect, `force` lifts the "large"
// refusal. Only regular files are read: a device, FIFO or socket is refused ("io"), so no read
// waits on what the file is. Touches only the file system; never throws on a file's content.
// A file of at least `memory_file_from` bytes is read straight into a memory file, and a UTF-8
// text is made there: the result's text then carries that file, sealed, for another process to
// be handed without a copy (the text is the same either way).
ReadTextResult read_text_file(std::string_view path, const std::optional<std::string>& encoding,
                              bool force, std::uint64_t memory_file_from = std::uint64_t(-1));

}  // namespace kelu::textio
