#include "textio/write.h"

#include "encoding/encoding.h"
#include "textio/atomic.h"
#include "textio/encode.h"
#include "textio/encoding_names.h"
#include "textio/io_error.h"
#include "textio/line_endings.h"
#include "textio/stat.h"
#include "textio/utf8.h"

namespace kelu::textio {

namespace {

std::string_view written_mark(const EncodingKind& kind) {
  switch (kind.kind) {
    case EncodingKind::Utf8:
      return "\xEF\xBB\xBF";
    case EncodingKind::Utf16Le:
      return "\xFF\xFE";
    case EncodingKind::Utf16Be:
      return "\xFE\xFF";
    default:
      return {};
  }
}

}  // namespace

AppError unmappable_error(std::string_view text, std::size_t position, char32_t ch,
                          std::string_view encoding) {
  std::uint64_t line = 1 + count_line_endings(text.substr(0, position)).breaks();
  std::string character;
  append_utf8(character, ch);
  std::string message = "Le caractère " + guillemets(character) + " (ligne " +
                        std::to_string(line) + ") n'existe pas dans l'encodage " +
                        std::string(encoding) + ".";
  return {"unmappable", std::move(message), {}, std::move(character), line};
}

WriteTextResult write_text_file(std::string_view path, std::string text,
                                std::string_view encoding, bool bom, Eol eol) {
  auto kind = parse_encoding_name(encoding);
  if (!kind) return unknown_encoding_error(encoding);
  text = normalize_to_lf(std::move(text));

  // The text with its line ends applied, copied only when they are not LF.
  std::string converted;
  std::string_view body = text;
  std::string output(bom ? written_mark(*kind) : std::string_view{});
  std::string_view bytes;
  switch (kind->kind) {
    case EncodingKind::Utf8:
      if (output.empty() && eol == Eol::lf) {
        bytes = text;
      } else {
        append_with_eol(text, eol, output);
        bytes = output;
      }
      break;
    case EncodingKind::Utf16Le:
    case EncodingKind::Utf16Be:
    case EncodingKind::Latin1:
    case EncodingKind::Other:
      if (eol != Eol::lf) {
        append_with_eol(text, eol, converted);
        body = converted;
      }
      if (kind->kind == EncodingKind::Latin1) {
        if (auto stop = encode_latin1(body, output))
          return unmappable_error(body, stop->offset, stop->code_point, encoding);
      } else if (kind->kind == EncodingKind::Other) {
        auto encoded = encoding::encode(kind->other, body);
        if (encoded.unmappable)
          return unmappable_error(body, encoded.unmappable->offset,
                                  encoded.unmappable->code_point, encoding);
        output = std::move(encoded.bytes);
      } else {
        encode_utf16(body,
                     kind->kind == EncodingKind::Utf16Le ? std::endian::little : std::endian::big,
                     output);
      }
      bytes = output;
      break;
  }

  if (auto failure = atomic_write(path, bytes)) return io_error_info(path, *failure);
  return stat_path(path);
}

}  // namespace kelu::textio
