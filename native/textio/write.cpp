#include "textio/write.h"

#include <algorithm>

#include "base/quote.h"
#include "base/utf8.h"
#include "encoding/encoding.h"
#include "textio/atomic.h"
#include "textio/encode.h"
#include "textio/encoding_names.h"
#include "textio/file_io.h"
#include "textio/io_error.h"
#include "textio/line_endings.h"

namespace kelu::textio {

namespace {

// Writes the mark, then the text with its line ends applied, one slice at a time through a
// buffer made once: a big text is converted while it is written, never copied whole, and the
// disk writes one slice while the next is converted.
int write_with_eol(int fd, std::string_view mark, std::string_view lf_text, Eol eol) {
  constexpr std::size_t slice = 1 << 20;
  std::string buffer(mark.size() + 2 * std::min(slice, lf_text.size()), '\0');
  std::size_t start = mark.copy(buffer.data(), mark.size());
  std::uint64_t offset = 0;
  do {
    std::string_view part = lf_text.substr(0, slice);
    lf_text.remove_prefix(part.size());
    auto size =
        static_cast<std::size_t>(copy_with_eol(part, eol, buffer.data() + start) - buffer.data());
    if (int error = write_all_with_writeback(fd, std::string_view(buffer.data(), size), offset))
      return error;
    start = 0;
  } while (!lf_text.empty());
  return 0;
}

// Every kind but UTF-8: the whole output, mark first, or the refusal of the first character
// the encoding cannot represent. The line ends are applied before encoding (a copy only when
// they are not LF), so the encoder sees the bytes the file will hold.
base::Expected<std::string, AppError> encode_text(const EncodingKind& kind, std::string_view text,
                                                  Eol eol, std::string_view mark,
                                                  std::string_view encoding) {
  // The encoders read UTF-8: bytes that are not, from a source that did not check them, stop
  // the save at their first ill-formed sequence, told as the replacement character.
  if (const std::size_t valid = base::valid_utf8_prefix(text); valid < text.size())
    return base::failure(unmappable_error(text, valid, 0xFFFD, encoding));
  std::string converted;
  std::string_view body = text;
  if (eol != Eol::lf) {
    append_with_eol(text, eol, converted);
    body = converted;
  }
  std::string output(mark);
  switch (kind.kind) {
    case EncodingKind::Utf16Le:
    case EncodingKind::Utf16Be:
      encode_utf16(body,
                   kind.kind == EncodingKind::Utf16Le ? std::endian::little : std::endian::big,
                   output);
      break;
    case EncodingKind::Latin1:
      if (auto stop = encode_latin1(body, output))
        return base::failure(unmappable_error(body, stop->offset, stop->code_point, encoding));
      break;
    case EncodingKind::Other: {
      auto encoded = encoding::encode(kind.other, body);
      if (encoded.unmappable)
        return base::failure(unmappable_error(body, encoded.unmappable->offset,
                                              encoded.unmappable->code_point, encoding));
      output = std::move(encoded.bytes);
      break;
    }
    case EncodingKind::Utf8:
      output.append(body);
      break;
  }
  return output;
}

}  // namespace

AppError unmappable_error(std::string_view text, std::size_t position, char32_t ch,
                          std::string_view encoding) {
  std::uint64_t line = 1 + count_line_endings(text.substr(0, position)).breaks();
  std::string character;
  base::append_utf8(character, ch);
  std::string message = "Le caractère " + base::guillemets(character) + " (ligne " +
                        std::to_string(line) + ") n'existe pas dans l'encodage " +
                        std::string(encoding) + ".";
  return {.code = "unmappable",
          .message = std::move(message),
          .ch = std::move(character),
          .line = line};
}

WriteTextResult write_text_file(std::string_view path, std::string_view text,
                                std::string_view encoding, bool bom, Eol eol) {
  auto kind = parse_encoding_name(encoding);
  if (!kind) return base::failure(unknown_encoding_error(encoding));
  // The page sends LF only: a copy is made only for a text that holds a CR.
  std::string normalised;
  if (text.find('\r') != std::string_view::npos) {
    normalised = normalize_to_lf(std::string(text));
    text = normalised;
  }
  const std::string_view mark = bom ? byte_order_mark(*kind) : std::string_view{};

  // The file's state as this save left it, from the written file itself: a stat of the path
  // after the rename could take another program's write that landed in between for ours.
  FileStat written;
  base::Expected<void, IoError> saved;
  if (kind->kind == EncodingKind::Utf8) {
    // Nothing to check: the text goes out as it is, its line ends applied on the way.
    saved = mark.empty() && eol == Eol::lf
                ? atomic_write(path, text, &written)
                : atomic_write(
                      path, [&](int fd) { return write_with_eol(fd, mark, text, eol); }, &written);
  } else {
    auto encoded = encode_text(*kind, text, eol, mark, encoding);
    if (!encoded.ok()) return base::failure(std::move(encoded).error());
    saved = atomic_write(path, *encoded, &written);
  }
  if (!saved.ok()) return base::failure(io_error_info(path, saved.error()));
  return written;
}

}  // namespace kelu::textio
