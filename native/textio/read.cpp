#include "textio/read.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/descriptor_read.h"
#include "base/quote.h"
#include "base/unique_fd.h"
#include "base/utf8.h"
#include "encoding/encoding.h"
#include "textio/decode.h"
#include "textio/detect.h"
#include "textio/file_io.h"
#include "textio/io_error.h"
#include "textio/line_endings.h"
#include "textio/stat.h"

namespace kelu::textio {

using base::UniqueFd;

namespace {

// The Unicode kind whose byte-order mark begins the data, if any.
std::optional<EncodingKind> kind_of_mark(std::string_view data) {
  for (auto kind : {EncodingKind::Utf8, EncodingKind::Utf16Le, EncodingKind::Utf16Be}) {
    if (data.starts_with(byte_order_mark({kind}))) return EncodingKind{kind};
  }
  return std::nullopt;
}

AppError folder_error(std::string_view path) {
  return {.code = "folder", .message = base::guillemets(path) + " est un dossier."};
}

AppError huge_error(std::string_view path, std::uint64_t size) {
  return {.code = "huge",
          .message = base::guillemets(path) + " est trop volumineux (" +
                     std::to_string(mebibytes(size)) + " Mo) pour KeluText.",
          .size = size};
}

AppError large_error(std::string_view path, std::uint64_t size) {
  return {.code = "large",
          .message = base::guillemets(path) + " fait " + std::to_string(mebibytes(size)) +
                     " Mo : l'ouvrir peut être lent.",
          .size = size};
}

AppError binary_error() {
  return {.code = "binary", .message = "Ce fichier n'est pas un fichier texte (fichier binaire)."};
}

// What one read took from a file: its state when it was opened, and the bytes of that state.
struct FileContent {
  FileStat state;
  std::string bytes;
};

// Reads the file as it stands when opened. Its state comes from the open descriptor before any
// byte is read, and no more bytes are read than that state counts: a file that another program
// keeps writing is read up to that point only, and any later write changes the file's state
// away from the one answered, so the disk check sees it. Nothing is read when the state is
// above `limit`. O_NONBLOCK keeps the open of a FIFO swapped in since the metadata was read
// from waiting for a writer; what was opened must still be a regular file, which a read never
// blocks on. The content, or why it could not be read.
base::Expected<FileContent, IoError> read_file(const std::string& path, std::uint64_t limit) {
  FileContent out;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return base::failure(io_error_from_errno(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return base::failure(io_error_from_errno(errno));
  if (!S_ISREG(st.st_mode)) return base::failure(not_regular_file_error());
  out.state = stat_descriptor(fd.get());
  if (!out.state.exists) return base::failure(io_error_from_errno(errno));
  if (out.state.size > limit) return out;
  if (int error = base::read_at_most(fd.get(), static_cast<std::size_t>(out.state.size), out.bytes))
    return base::failure(io_error_from_errno(error));
  // Cut inside a character, valid UTF-8 would fall to the legacy guess as a whole.
  complete_last_character(fd.get(), out.bytes, static_cast<std::size_t>(limit - out.state.size));
  return out;
}

// Whether the file can be opened for writing; it is neither created, truncated nor touched.
bool writable(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  return static_cast<bool>(fd);
}

}  // namespace

void complete_last_character(int fd, std::string& bytes, std::size_t room) {
  auto is_continuation = [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
  };
  std::size_t held = 0;  // continuation bytes at the end
  while (held < 3 && held < bytes.size() && is_continuation(bytes[bytes.size() - 1 - held])) ++held;
  if (held == bytes.size()) return;
  const auto lead = static_cast<unsigned char>(bytes[bytes.size() - 1 - held]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length <= held + 1) return;
  std::string rest;
  if (base::read_at_most(fd, std::min(length - held - 1, room), rest) != 0) return;
  for (char byte : rest) {
    if (!is_continuation(byte)) return;
    bytes += byte;
  }
}

std::optional<DecodedText> decode_text(std::string bytes,
                                       const std::optional<EncodingKind>& given) {
  DecodedText out;
  std::size_t skip = 0;
  bool known_valid_utf8 = false;
  std::string_view all = bytes;
  if (given) {
    out.kind = *given;
    std::string_view mark = byte_order_mark(out.kind);
    if (!mark.empty() && all.starts_with(mark)) skip = mark.size();
  } else if (auto marked = kind_of_mark(all)) {
    out.kind = *marked;
    skip = byte_order_mark(out.kind).size();
  } else if (auto sniffed = all.size() >= 4 ? sniff_utf16(all) : std::nullopt) {
    out.kind = *sniffed;
  } else if (looks_binary(all)) {
    return std::nullopt;
  } else if (base::is_valid_utf8(all)) {
    // Seven-bit ISO-2022-JP is valid UTF-8 too; read as UTF-8 it shows its escapes.
    if (encoding::is_iso_2022_jp_text(all)) {
      out.kind = {EncodingKind::Other, encoding::Encoding::iso_2022_jp};
    } else {
      out.kind = {EncodingKind::Utf8};
      known_valid_utf8 = true;
    }
  } else {
    out.kind = {EncodingKind::Other, guess_legacy_encoding(all)};
  }
  out.bom = skip > 0;

  std::string_view body = all.substr(skip);
  switch (out.kind.kind) {
    case EncodingKind::Utf8:
      if (known_valid_utf8 || base::is_valid_utf8(body)) {
        bytes.erase(0, skip);
        out.text = std::move(bytes);
      } else {
        auto decoded = encoding::decode(encoding::Encoding::utf8, body);
        out.text = std::move(decoded.text);
        out.lossy = true;
      }
      break;
    case EncodingKind::Utf16Le:
    case EncodingKind::Utf16Be:
      out.text = decode_utf16_lossy(
          body, out.kind.kind == EncodingKind::Utf16Le ? std::endian::little : std::endian::big,
          out.lossy);
      break;
    case EncodingKind::Latin1:
      out.text = decode_latin1(body);
      break;
    case EncodingKind::Other: {
      auto decoded = encoding::decode(out.kind.other, body);
      out.text = std::move(decoded.text);
      out.lossy = decoded.had_errors;
      break;
    }
  }
  std::string().swap(bytes);  // the raw bytes are no longer needed: give their memory back

  LineEndingCounts counts = count_line_endings(out.text);
  out.eol = dominant_eol(counts);
  out.mixed_eol = mixed_eol(counts);
  if (counts.crlf + counts.cr > 0) out.text = normalize_to_lf(std::move(out.text));
  return out;
}

ReadTextResult read_text_file(std::string_view path, const std::optional<std::string>& encoding,
                              bool force) {
  if (has_nul(path)) return base::failure(io_error_info(path, nul_in_path_error()));
  const std::string system_path(path);
  struct stat st {};
  if (::stat(system_path.c_str(), &st) != 0)
    return base::failure(io_error_info(path, io_error_from_errno(errno)));
  if (S_ISDIR(st.st_mode)) return base::failure(folder_error(path));
  if (!S_ISREG(st.st_mode)) return base::failure(io_error_info(path, not_regular_file_error()));
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > huge_file_limit) return base::failure(huge_error(path, size));
  if (size > large_file_limit && !force) return base::failure(large_error(path, size));

  // The limit holds for the file as opened too: one that grew since its metadata was read
  // cannot fill the memory.
  const std::uint64_t limit = force ? huge_file_limit : large_file_limit;
  base::Expected<FileContent, IoError> read = read_file(system_path, limit);
  if (!read.ok()) return base::failure(io_error_info(path, read.error()));
  FileContent& content = *read;
  if (content.state.size > limit)
    return base::failure(force ? huge_error(path, content.state.size)
                               : large_error(path, content.state.size));

  std::optional<EncodingKind> given;
  if (encoding) {
    given = parse_encoding_name(*encoding);
    if (!given) return base::failure(unknown_encoding_error(*encoding));
  }
  auto decoded = decode_text(std::move(content.bytes), given);
  if (!decoded) return base::failure(binary_error());

  ReadResult result;
  result.text = std::move(decoded->text);
  result.encoding = std::string(reported_name(decoded->kind));
  result.bom = decoded->bom;
  result.eol = decoded->eol;
  result.mixed_eol = decoded->mixed_eol;
  result.lossy = decoded->lossy;
  result.readonly = !writable(system_path);
  result.stat = content.state;
  return result;
}

}  // namespace kelu::textio
