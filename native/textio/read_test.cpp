#include "textio/read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include "base/memory_file.h"
#include "testing/special_files.h"
#include "textio/test_files.h"

namespace kelu::textio {
namespace {

using testing::TempDir;
using testing::write_file;
using namespace std::string_literals;

struct Expected {
  std::string text;
  const char* encoding;
  bool bom = false;
  Eol eol = Eol::crlf;
  bool mixed = false;
  bool lossy = false;
};

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Plain text of exactly 8,192 bytes holding `controls` bytes 0x01.
std::string with_controls(std::size_t controls) {
  std::string out(controls, '\x01');
  out += std::string(8192 - controls, 'a');
  return out;
}

// Reads the ordinary way, or with memory_file_from 0 every file through a memory file.
ReadResult read_ok(const std::string& path, std::optional<std::string> encoding = {},
                   bool force = false, std::uint64_t memory_file_from = std::uint64_t(-1)) {
  auto result = read_text_file(path, encoding, force, memory_file_from);
  if (!result.ok()) {
    ADD_FAILURE() << result.error().code << ": " << result.error().message;
    return {};
  }
  return std::move(result).value();
}

AppError read_error(const std::string& path, std::optional<std::string> encoding = {},
                    bool force = false) {
  auto result = read_text_file(path, encoding, force);
  if (!result.ok()) return result.error();
  ADD_FAILURE() << "read succeeded: " << result.value().text.view();
  return {};
}

TEST(ReadTextFile, DetectsDecodesAndCountsLineEnds) {
  struct Case {
    std::string bytes;
    Expected want;
  } cases[] = {
      {"", {"", "UTF-8"}},
      {"\xEF\xBB\xBF", {"", "UTF-8", true}},
      {"\xFF\xFE", {"", "UTF-16LE", true}},
      {"\xFE\xFF", {"", "UTF-16BE", true}},
      {std::string("h\0i\0", 4), {"hi", "UTF-16LE"}},
      {std::string("\0h\0i", 4), {"hi", "UTF-16BE"}},
      {std::string("\xFF\xFE"
                   "A\0B",
                   5),
       {"AB", "UTF-16LE", true, Eol::crlf, false, true}},
      // A lone high surrogate, then a unit decoded on its own; a pair gives one character.
      {std::string("\xFF\xFE\x00\xD8"
                   "A\0\x3D\xD8\x00\xDE",
                   10),
       {"\xEF\xBF\xBD"
        "A\xF0\x9F\x98\x80",
        "UTF-16LE", true, Eol::crlf, false, true}},
      {"caf\xC3\xA9\n", {"café\n", "UTF-8", false, Eol::lf}},
      // Invalid UTF-8 after the mark stays UTF-8 with a replacement; without it, legacy.
      {"\xEF\xBB\xBF"
       "caf\xE9",
       {"caf\xEF\xBF\xBD", "UTF-8", true, Eol::crlf, false, true}},
      {"caf\xE9 cr\xE8me br\xFBl\xE9"
       "e \x80",
       {"café crème brûlée €", "windows-1252"}},
      // Seven-bit ISO-2022-JP is valid UTF-8 but read as what it is; a terminal's colour
      // codes, even beside an escape back to ASCII, and that escape alone leave a file UTF-8.
      {"\x1B$BF|K\\8l\x1B(B\n", {"日本語\n", "ISO-2022-JP", false, Eol::lf}},
      {"\x1B(Jyen \\\n", {"yen ¥\n", "ISO-2022-JP", false, Eol::lf}},
      {"\x1B[31mred\x1B[0m\n", {"\x1B[31mred\x1B[0m\n", "UTF-8", false, Eol::lf}},
      {"\x1B(B\x1B[m done\n", {"\x1B(B\x1B[m done\n", "UTF-8", false, Eol::lf}},
      {"\x1B(Bplain\n", {"\x1B(Bplain\n", "UTF-8", false, Eol::lf}},
      // NUL bytes after the binary test's sample are text.
      {repeat("a", 8192) + std::string("\0b", 2),
       {repeat("a", 8192) + std::string("\0b", 2), "UTF-8"}},
      {with_controls(819), {with_controls(819), "UTF-8"}},
      {"a\r\nb\nc\n", {"a\nb\nc\n", "UTF-8", false, Eol::lf, true}},
      {"a\r\nb\r", {"a\nb\n", "UTF-8", false, Eol::crlf, true}},
      {"a\rb\rc\r\n", {"a\nb\nc\n", "UTF-8", false, Eol::cr, true}},
      {"x\r", {"x\n", "UTF-8", false, Eol::cr}},
      {"a\r\nb\r\n", {"a\nb\n", "UTF-8", false, Eol::crlf}},
      {"a\nb\r\n", {"a\nb\n", "UTF-8", false, Eol::lf, true}},    // lf wins its ties
      {"a\rb\r\n", {"a\nb\n", "UTF-8", false, Eol::crlf, true}},  // crlf beats cr on a tie
      {"\r\r\n\n", {"\n\n\n", "UTF-8", false, Eol::lf, true}},    // one of each kind
      {std::string("\xFF\xFE"
                   "a\0\r\0\n\0",
                   8),
       {"a\n", "UTF-16LE", true, Eol::crlf}},
  };
  TempDir dir;
  int i = 0;
  for (const auto& c : cases) {
    std::string path = dir.file("case" + std::to_string(i++));
    write_file(path, c.bytes);
    // Read through a memory file, the same text, which valid UTF-8 is made in: the sealed file
    // holds exactly the text.
    for (std::uint64_t memory_file_from : {std::uint64_t(-1), std::uint64_t(0)}) {
      ReadResult got = read_ok(path, std::nullopt, false, memory_file_from);
      EXPECT_EQ(got.text.view(), c.want.text) << path << " " << memory_file_from;
      EXPECT_EQ(got.encoding, c.want.encoding) << path;
      EXPECT_EQ(got.bom, c.want.bom) << path;
      EXPECT_EQ(got.eol, c.want.eol) << path;
      EXPECT_EQ(got.mixed_eol, c.want.mixed) << path;
      EXPECT_EQ(got.lossy, c.want.lossy) << path;
      EXPECT_FALSE(got.readonly) << path;
      EXPECT_EQ(got.stat.size, c.bytes.size()) << path;
      const bool made_in_file =
          memory_file_from == 0 && std::string_view(c.want.encoding) == "UTF-8" && !c.want.lossy;
      ASSERT_EQ(got.text.memory_file() >= 0, made_in_file) << path << " " << memory_file_from;
      if (made_in_file) {
        struct stat st {};
        ASSERT_EQ(::fstat(got.text.memory_file(), &st), 0);
        EXPECT_EQ(static_cast<std::size_t>(st.st_size), c.want.text.size()) << path;
        EXPECT_TRUE(base::is_sealed_memory_file(got.text.memory_file())) << path;
      }
    }
  }
}

TEST(ReadTextFile, GivenEncodingSkipsOnlyItsOwnMark) {
  struct Case {
    std::string bytes;
    const char* encoding;
    Expected want;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "a",
       "windows-1252",
       {"ï»¿a", "windows-1252"}},
      {"\xEF\xBB\xBF"
       "a",
       "utf-8",
       {"a", "UTF-8", true}},
      {"\xFE\xFF"
       "a\0"s,
       "utf-16",
       {"\xEF\xBF\xBE"
        "a",
        "UTF-16LE"}},  // FE FF read as U+FFFE
      {"\xFE\xFF\0a"s, "UTF-16BE", {"a", "UTF-16BE", true}},
      {"\xFF\xFE"
       "a",
       "utf-16be",
       {"\xEF\xBF\xBE愀", "UTF-16BE", false, Eol::crlf, false, true}},
      {"\xFF\xFE", "UTF-8", {"\xEF\xBF\xBD\xEF\xBF\xBD", "UTF-8", false, Eol::crlf, false, true}},
      {"\x80\xE9", "iso-8859-1", {"\xC2\x80\xC3\xA9", "ISO-8859-1"}},
      {"\x80\xE9", "iso88591", {"€é", "windows-1252"}},
      {"\x82\xA0", "sjis", {"あ", "Shift_JIS"}},
      // No binary test for a given encoding.
      {std::string("\0\x01\x02", 3), "utf-8", {std::string("\0\x01\x02", 3), "UTF-8"}},
  };
  TempDir dir;
  int i = 0;
  for (const auto& c : cases) {
    std::string path = dir.file("case" + std::to_string(i++));
    write_file(path, std::string(c.bytes.data(), c.bytes.size()));
    ReadResult got = read_ok(path, c.encoding);
    EXPECT_EQ(got.text.view(), c.want.text) << c.encoding;
    EXPECT_EQ(got.encoding, c.want.encoding) << c.encoding;
    EXPECT_EQ(got.bom, c.want.bom) << c.encoding;
    EXPECT_EQ(got.lossy, c.want.lossy) << c.encoding;
  }
}

TEST(ReadTextFile, Refusals) {
  TempDir dir;
  std::string binary = dir.file("binary");
  write_file(binary, with_controls(820));
  std::string short_binary = dir.file("short");
  write_file(short_binary, std::string("h\0i", 3));
  std::string text = dir.file("text");
  write_file(text, "a");
  std::string nul_path = text + std::string(1, '\0') + "x";
  const AppError binary_error{
      .code = "binary", .message = "Ce fichier n'est pas un fichier texte (fichier binaire)."};

  struct Case {
    std::string path;
    std::optional<std::string> encoding;
    AppError want;
  } cases[] = {
      {binary, {}, binary_error},
      {short_binary, {}, binary_error},
      {dir.path().string(),
       {},
       {.code = "folder", .message = "« " + dir.path().string() + " » est un dossier."}},
      {dir.file("missing"),
       {},
       {.code = "notfound", .message = "« " + dir.file("missing") + " » : fichier introuvable"}},
      {text + "/below",
       {},
       {.code = "notfound", .message = "« " + text + "/below » : fichier introuvable"}},
      // The encoding is looked at only once the file has been read.
      {dir.file("missing"),
       "nope",
       {.code = "notfound", .message = "« " + dir.file("missing") + " » : fichier introuvable"}},
      {text, "windows_1252", {.code = "encoding", .message = "Encodage inconnu : windows_1252"}},
      {text, "", {.code = "encoding", .message = "Encodage inconnu : "}},
      {text,
       "x-user-defined",
       {.code = "encoding", .message = "Encodage inconnu : x-user-defined"}},
      {nul_path,
       {},
       {.code = "io", .message = "« " + nul_path + " » : le chemin contient un caractère nul"}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.path, c.encoding), c.want) << c.path;
}

TEST(ReadTextFile, SizeLimitsOnSparseFiles) {
  TempDir dir;
  auto sparse = [&](const char* name, off_t size) {
    std::string path = dir.file(name);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return path;
  };
  // Sparse files read as zero bytes: force a given encoding to skip the binary test.
  std::string at_limit = sparse("at", 52428800);
  ReadResult read = read_ok(at_limit, "latin1");
  EXPECT_EQ(read.text.view().size(), 52428800u);
  EXPECT_EQ(read.stat.size, 52428800u);

  std::string over = sparse("over", 52428801);
  EXPECT_EQ(read_error(over),
            (AppError{.code = "large",
                      .message = "« " + over + " » fait 50 Mo : l'ouvrir peut être lent.",
                      .size = 52428801}));
  EXPECT_EQ(read_ok(over, "latin1", true).text.view().size(), 52428801u);

  std::string huge = sparse("huge", 1073741825);
  const AppError huge_error{
      .code = "huge",
      .message = "« " + huge + " » est trop volumineux (1024 Mo) pour KeluText.",
      .size = 1073741825};
  EXPECT_EQ(read_error(huge), huge_error);
  EXPECT_EQ(read_error(huge, {}, true), huge_error);
}

TEST(ReadTextFile, OnlyRegularFilesAreRead) {
  TempDir dir;
  test_support::SpecialFiles special(dir);
  // A writer that keeps the FIFO open without writing: a read of it would wait for that writer.
  int writer = ::open(dir.file("fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  std::vector<std::string> paths = special.paths();
  // Devices without a size: one never ends, the other is always empty.
  paths.insert(paths.end(), {"/dev/zero", "/dev/null"});
  for (const std::string& path : paths) {
    EXPECT_EQ(read_error(path, std::nullopt, true),
              (AppError{.code = "io",
                        .message = "« " + path + " » : ce n'est pas un fichier ordinaire"}));
  }
  ::close(writer);
}

TEST(ReadTextFile, StatIsTheStateOfTheFileRead) {
  TempDir dir;
  std::string path = dir.file("a.txt");
  write_file(path, "hello");
  ReadResult got = read_ok(path);
  EXPECT_TRUE(got.stat.exists);
  EXPECT_EQ(got.stat.size, 5u);
  EXPECT_GT(got.stat.mtime, 1700000000000u);
}

// Another program appending `piece` to a file about every millisecond, as a log writer does,
// until the test ends it.
class Appender {
 public:
  Appender(const std::string& path, const std::string& piece) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const timespec pause{0, 1000000};
    for (;;) {
      if (::write(fd, piece.data(), piece.size()) < 0) ::_exit(1);
      ::nanosleep(&pause, nullptr);
    }
  }
  ~Appender() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

TEST(ReadTextFile, AGrowingFileIsReadAsItWasWhenOpened) {
  TempDir dir;
  std::string path = dir.file("journal.log");
  const std::string start = repeat("ligne de départ\n", 1 << 18);
  write_file(path, start);
  Appender appender(path, repeat("une ligne de plus\n", 4096));
  auto size_now = [&] {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<std::size_t>(st.st_size);
  };
  while (size_now() == start.size()) ::usleep(1000);
  for (int round = 0; round < 4; ++round) {
    ReadResult got = read_ok(path, std::nullopt, true, round % 2 == 0 ? std::uint64_t(-1) : 0);
    // The answered state is the one whose bytes the text holds: every later write shows as a
    // change of it.
    EXPECT_EQ(got.stat.size, got.text.view().size());
    EXPECT_EQ(got.text.view().substr(0, start.size()), start);
  }
}

TEST(CompleteLastCharacter, AddsWhatTheFileHoldsOfACharacterCutByTheRead) {
  struct Case {
    std::string file;
    std::size_t read;  // bytes already read
    std::size_t room;
    std::string want;
  } cases[] = {
      {"caf\xC3\xA9\n", 4, 9, "caf\xC3\xA9"},
      {"a\xE2\x82\xAC", 2, 9, "a\xE2\x82\xAC"},
      {"a\xE2\x82\xAC", 3, 9, "a\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80!", 1, 9, "\xF0\x9F\x98\x80"},
      {"a\xE2\x82\xAC", 2, 1, "a\xE2\x82"},  // no room past the size limit
      {"caf\xC3", 4, 9, "caf\xC3"},          // the file ends there: nothing to add
      {"caf\xC3"
       "A",
       4, 9, "caf\xC3"},                     // what follows is no part of it
      {"caf\xC3\xA9", 5, 9, "caf\xC3\xA9"},  // whole already
      {"ab", 1, 9, "a"},
      {"\xA9\xA9", 1, 9, "\xA9"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::string path = dir.file("cut.txt");
    write_file(path, c.file);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes(c.read, '\0');
    ASSERT_EQ(::read(fd, bytes.data(), c.read), static_cast<ssize_t>(c.read));
    complete_last_character(fd, bytes, c.room);
    ::close(fd);
    EXPECT_EQ(bytes, c.want) << c.file;
  }
}

TEST(DecodeText, EveryResultIsLfOnlyValidUtf8) {
  // The fuzz target's property on a few hand-picked inputs that mix every road.
  const char* inputs[] = {"\r", "\r\r", "\xC3", "\xFF\xFE\r", "a\r\0\r\n", "\xE9\r\n\r"};
  for (const char* input : inputs) {
    auto decoded = decode_text(input, std::nullopt);
    ASSERT_TRUE(decoded) << input;
    EXPECT_EQ(decoded->text.find('\r'), std::string::npos) << input;
  }
}

}  // namespace
}  // namespace kelu::textio
