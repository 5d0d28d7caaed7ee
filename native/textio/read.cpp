#include "textio/read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/descriptor_read.h"
#include "base/memory_file.h"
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
  std::optional<base::MemoryFileText> file;  // holds the bytes instead, when read into one
};

// The rest of a UTF-8 character that `bytes`, read from fd up to its position, end inside of,
// as complete_last_character finds it.
std::string rest_of_last_character(int fd, std::string_view bytes, std::size_t room) {
  auto is_continuation = [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
  };
  std::size_t held = 0;  // continuation bytes at the end
  while (held < 3 && held < bytes.size() && is_continuation(bytes[bytes.size() - 1 - held])) ++held;
  if (held == bytes.size()) return {};
  const auto lead = static_cast<unsigned char>(bytes[bytes.size() - 1 - held]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length <= held + 1) return {};
  std::string rest;
  if (base::read_at_most(fd, std::min(length - held - 1, room), rest) != 0) return {};
  std::size_t kept = 0;
  while (kept < rest.size() && is_continuation(rest[kept])) ++kept;
  rest.resize(kept);
  return rest;
}

// The bytes straight into a memory file, the character cut at the end completed; nothing when
// that cannot be done, fd's position being anywhere then.
std::optional<base::MemoryFileText> read_into_memory_file(int fd, std::size_t count,
                                                          std::size_t room) {
  std::optional<base::MemoryFileText> file = base::MemoryFileText::read_from(fd, count);
  if (!file) return std::nullopt;
  const std::string rest =
      rest_of_last_character(fd, std::string_view(file->data(), file->size()), room);
  if (!rest.empty() && !file->append(rest)) return std::nullopt;
  return file;
}

// Reads the file as it stands when opened. Its state comes from the open descriptor before any
// byte is read, and no more bytes are read than that state counts: a file that another program
// keeps writing is read up to that point only, and any later write changes the file's state
// away from the one answered, so the disk check sees it. Nothing is read when the state is
// above `limit`. O_NONBLOCK keeps the open of a FIFO swapped in since the metadata was read
// from waiting for a writer; what was opened must still be a regular file, which a read never
// blocks on. The content, or why it could not be read.
base::Expected<FileContent, IoError> read_file(const std::string& path, std::uint64_t limit,
                                               std::uint64_t memory_file_from) {
  FileContent out;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return base::failure(io_error_from_errno(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return base::failure(io_error_from_errno(errno));
  if (!S_ISREG(st.st_mode)) return base::failure(not_regular_file_error());
  out.state = stat_descriptor(fd.get());
  if (!out.state.exists) return base::failure(io_error_from_errno(errno));
  if (out.state.size > limit) return out;
  const auto room = static_cast<std::size_t>(limit - out.state.size);
  if (out.state.size >= memory_file_from) {
    out.file = read_into_memory_file(fd.get(), static_cast<std::size_t>(out.state.size), room);
    if (out.file) return out;
    // Read again the ordinary way, whose failure, if any, is the one to tell.
    if (::lseek(fd.get(), 0, SEEK_SET) != 0) return base::failure(io_error_from_errno(errno));
  }
  if (int error = base::read_at_most(fd.get(), static_cast<std::size_t>(out.state.size), out.bytes))
    return base::failure(io_error_from_errno(error));
  // Cut inside a character, valid UTF-8 would fall to the legacy guess as a whole.
  complete_last_character(fd.get(), out.bytes, room);
  return out;
}

// Whether the file can be opened for writing; it is neither created, truncated nor touched.
bool writable(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  return static_cast<bool>(fd);
}

}  // namespace

void complete_last_character(int fd, std::string& bytes, std::size_t room) {
  bytes += rest_of_last_character(fd, bytes, room);
}

namespace {

// What detection learns of a file's bytes before they are decoded.
struct Detected {
  EncodingKind kind;
  std::size_t skip = 0;  // the byte-order mark's bytes
  bool as_is = false;    // valid UTF-8 read as UTF-8: the bytes after the mark are the text
};

std::optional<Detected> detect(std::string_view all, const std::optional<EncodingKind>& given) {
  Detected out;
  bool known_valid_utf8 = false;
  if (given) {
    out.kind = *given;
    std::string_view mark = byte_order_mark(out.kind);
    if (!mark.empty() && all.starts_with(mark)) out.skip = mark.size();
  } else if (auto marked = kind_of_mark(all)) {
    out.kind = *marked;
    out.skip = byte_order_mark(out.kind).size();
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
  out.as_is = out.kind.kind == EncodingKind::Utf8 &&
              (known_valid_utf8 || base::is_valid_utf8(all.substr(out.skip)));
  return out;
}

// The text of the bytes after the mark, in any case but `as_is`.
std::string decode_body(const EncodingKind& kind, std::string_view body, bool& lossy) {
  switch (kind.kind) {
    case EncodingKind::Utf8: {
      lossy = true;
      return encoding::decode(encoding::Encoding::utf8, body).text;
    }
    case EncodingKind::Utf16Le:
    case EncodingKind::Utf16Be:
      return decode_utf16_lossy(
          body, kind.kind == EncodingKind::Utf16Le ? std::endian::little : std::endian::big, lossy);
    case EncodingKind::Latin1:
      return decode_latin1(body);
    case EncodingKind::Other: {
      auto decoded = encoding::decode(kind.other, body);
      lossy = decoded.had_errors;
      return std::move(decoded.text);
    }
  }
  return {};
}

// Notes the text's line ends in out; true when some are to become LF.
bool note_line_endings(std::string_view text, DecodedText& out) {
  LineEndingCounts counts = count_line_endings(text);
  out.eol = dominant_eol(counts);
  out.mixed_eol = mixed_eol(counts);
  return counts.crlf + counts.cr > 0;
}

// decode_text of bytes held by a memory file: valid UTF-8 is made the text where it lies, and
// the file, sealed, carries it; any other text is decoded into a string. Its text goes to *text.
std::optional<DecodedText> decode_file(base::MemoryFileText file,
                                       const std::optional<EncodingKind>& given,
                                       std::optional<base::SharedText>& text) {
  const std::string_view all(file.data(), file.size());
  std::optional<Detected> found = detect(all, given);
  if (!found) return std::nullopt;
  DecodedText out;
  out.kind = found->kind;
  out.bom = found->skip > 0;
  if (!found->as_is) {
    out.text = decode_body(out.kind, all.substr(found->skip), out.lossy);
    { const base::MemoryFileText done = std::move(file); }  // the raw bytes are no longer needed
    if (note_line_endings(out.text, out)) out.text = normalize_to_lf(std::move(out.text));
    text = base::SharedText(std::move(out.text));
    return out;
  }
  if (found->skip > 0) {
    std::memmove(file.data(), file.data() + found->skip, file.size() - found->skip);
    file.shrink(file.size() - found->skip);
  }
  if (note_line_endings(std::string_view(file.data(), file.size()), out))
    file.shrink(normalize_to_lf(file.data(), file.size()));
  text = std::move(file).seal();  // nothing only when the system failed it: errno tells
  return out;
}

}  // namespace

std::optional<DecodedText> decode_text(std::string bytes,
                                       const std::optional<EncodingKind>& given) {
  std::optional<Detected> found = detect(bytes, given);
  if (!found) return std::nullopt;
  DecodedText out;
  out.kind = found->kind;
  out.bom = found->skip > 0;
  if (found->as_is) {
    bytes.erase(0, found->skip);
    out.text = std::move(bytes);
  } else {
    out.text = decode_body(out.kind, std::string_view(bytes).substr(found->skip), out.lossy);
  }
  std::string().swap(bytes);  // the raw bytes are no longer needed: give their memory back
  if (note_line_endings(out.text, out)) out.text = normalize_to_lf(std::move(out.text));
  return out;
}

ReadTextResult read_text_file(std::string_view path, const std::optional<std::string>& encoding,
                              bool force, std::uint64_t memory_file_from) {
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
  base::Expected<FileContent, IoError> read = read_file(system_path, limit, memory_file_from);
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
  std::optional<base::SharedText> text;
  auto decoded = content.file ? decode_file(std::move(*content.file), given, text)
                              : decode_text(std::move(content.bytes), given);
  if (!decoded) return base::failure(binary_error());
  if (!content.file) text = base::SharedText(std::move(decoded->text));
  if (!text) return base::failure(io_error_info(path, io_error_from_errno(errno)));

  ReadResult result;
  result.text = std::move(*text);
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
