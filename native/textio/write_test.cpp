#include "textio/write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/special_files.h"
#include "textio/read.h"
#include "textio/stat.h"
#include "textio/test_files.h"

namespace kelu::textio {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;
using namespace std::string_literals;

FileStat write_ok(const std::string& path, std::string text, std::string_view encoding, bool bom,
                  Eol eol) {
  auto result = write_text_file(path, std::move(text), encoding, bom, eol);
  if (!result.ok()) {
    ADD_FAILURE() << result.error().code << ": " << result.error().message;
    return {};
  }
  return result.value();
}

AppError write_error(const std::string& path, std::string text, std::string_view encoding,
                     Eol eol = Eol::lf) {
  auto result = write_text_file(path, std::move(text), encoding, false, eol);
  if (!result.ok()) return result.error();
  ADD_FAILURE() << "write succeeded";
  return {};
}

TEST(WriteTextFile, BytesWritten) {
  struct Case {
    std::string text;
    const char* encoding;
    bool bom;
    Eol eol;
    std::string bytes;
  } cases[] = {
      {"a\r\nb\rc", "UTF-8", false, Eol::lf, "a\nb\nc"},
      {"a\nb", "UTF-8", false, Eol::crlf, "a\r\nb"},
      {"a\nb", "UTF-8", false, Eol::cr, "a\rb"},
      {"a\r\n\r\nb\n", "UTF-8", false, Eol::crlf, "a\r\n\r\nb\r\n"},
      {"", "UTF-8", true, Eol::lf, "\xEF\xBB\xBF"},
      {"", "windows-1252", true, Eol::lf, ""},
      {"A", "UTF-16LE", true, Eol::lf,
       "\xFF\xFE"
       "A\0"s},
      {"\xF0\x9F\x98\x80", "UTF-16BE", false, Eol::lf, "\xD8\x3D\xDE\x00"s},
      {"a\nb", "utf-16be", true, Eol::crlf, "\xFE\xFF\0a\0\r\0\n\0b"s},
      {"€", "windows-1252", false, Eol::lf, "\x80"},
      {"é\n", "latin1", true, Eol::crlf, "\xE9\r\n"},
      {"\xC2\x80", "ISO-8859-1", false, Eol::lf, "\x80"},
      {"あ", "Shift_JIS", false, Eol::lf, "\x82\xA0"},
  };
  TempDir dir;
  int i = 0;
  for (const auto& c : cases) {
    std::string path = dir.file("case" + std::to_string(i++));
    FileStat stat = write_ok(path, c.text, c.encoding, c.bom, c.eol);
    EXPECT_EQ(read_file(path), c.bytes) << c.encoding << " " << c.text;
    EXPECT_TRUE(stat.exists);
    EXPECT_EQ(stat.size, c.bytes.size());
  }
}

TEST(WriteTextFile, RoundTripsInEveryKindWithEveryLineEnd) {
  struct Case {
    const char* encoding;
    std::string text;
  } cases[] = {
      {"UTF-8", "Ligne un é\nDeux 😀\n\ntrois"},
      {"UTF-16LE", "Ligne un é\nDeux 😀\n\ntrois"},
      {"UTF-16BE", "Ligne un é\nDeux 😀\n\ntrois"},
      {"ISO-8859-1", "Ligne un é\nDeux \xC2\x85\n\ntrois"},
      {"windows-1252", "Ligne un é\nDeux € œ\n\ntrois"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    for (Eol eol : {Eol::lf, Eol::crlf, Eol::cr}) {
      for (bool bom : {false, true}) {
        std::string path = dir.file("round");
        write_ok(path, c.text, c.encoding, bom, eol);
        auto read = read_text_file(path, c.encoding, false);
        ASSERT_TRUE(read.ok()) << c.encoding;
        const auto& got = read.value();
        EXPECT_EQ(got.text, c.text) << c.encoding << " " << eol_name(eol) << " " << bom;
        EXPECT_EQ(got.eol, eol) << c.encoding;
        EXPECT_FALSE(got.mixed_eol);
        EXPECT_FALSE(got.lossy);
        std::string_view name(c.encoding);
        EXPECT_EQ(got.bom, bom && name.starts_with("UTF")) << c.encoding;
      }
    }
  }
}

TEST(WriteTextFile, UnmappableCharacterWithItsLineUnderEveryLineEnd) {
  TempDir dir;
  std::string path = dir.file("kept.txt");
  write_file(path, "old");
  for (Eol eol : {Eol::lf, Eol::crlf, Eol::cr}) {
    for (const char* text : {"un\ndeux\ntrois € et ☃", "un\r\ndeux\rtrois € et ☃"}) {
      EXPECT_EQ(write_error(path, text, "ISO-8859-1", eol),
                (AppError{.code = "unmappable",
                          .message = "Le caractère « € » (ligne 3) n'existe pas dans l'encodage "
                                     "ISO-8859-1.",
                          .ch = "€",
                          .line = 3}))
          << eol_name(eol);
    }
    EXPECT_EQ(write_error(path, "a\nb\n\nc 😀", "windows-1252", eol),
              (AppError{.code = "unmappable",
                        .message = "Le caractère « 😀 » (ligne 4) n'existe pas dans l'encodage "
                                   "windows-1252.",
                        .ch = "😀",
                        .line = 4}));
  }
  EXPECT_EQ(write_error(path, "☃", "Latin1").message,
            "Le caractère « ☃ » (ligne 1) n'existe pas dans l'encodage Latin1.");
  EXPECT_EQ(read_file(path), "old");
}

// Bytes that are not UTF-8 (from a source that did not check them) go out as they are in UTF-8
// and stop every other encoding at their first ill-formed sequence, the file left as it was.
TEST(WriteTextFile, IllFormedBytesAreKeptInUtf8AndRefusedElsewhere) {
  TempDir dir;
  std::string path = dir.file("kept.txt");
  const std::string ill_formed[] = {"un\ndeux \xFF", "un\ndeux \xC3", "un\ndeux \xED\xA0\x80 é"};
  for (const std::string& text : ill_formed) {
    write_ok(path, text, "UTF-8", false, Eol::lf);
    EXPECT_EQ(read_file(path), text);
    for (const char* encoding : {"windows-1252", "ISO-8859-1", "UTF-16LE", "Shift_JIS"}) {
      EXPECT_EQ(write_error(path, text, encoding, Eol::crlf),
                (AppError{.code = "unmappable",
                          .message = "Le caractère « \uFFFD » (ligne 2) n'existe pas dans "
                                     "l'encodage " +
                                     std::string(encoding) + ".",
                          .ch = "\uFFFD",
                          .line = 2}))
          << encoding;
    }
    EXPECT_EQ(read_file(path), text);
  }
}

TEST(WriteTextFile, Refusals) {
  TempDir dir;
  std::string existing = dir.file("existing");
  write_file(existing, "old");
  struct Case {
    std::string path;
    const char* encoding;
    AppError want;
  } cases[] = {
      {existing,
       "windows_1252",
       {.code = "encoding", .message = "Encodage inconnu : windows_1252"}},
      {existing, "replacement", {.code = "encoding", .message = "Encodage inconnu : replacement"}},
      {dir.file("no/such.txt"),
       "UTF-8",
       {.code = "notfound",
        .message = "« " + dir.file("no/such.txt") + " » : fichier introuvable"}},
      {dir.path().string(),
       "UTF-8",
       {.code = "io", .message = "« " + dir.path().string() + " » : c'est un dossier"}},
      {existing + "\0x"s,
       "UTF-8",
       {.code = "io",
        .message = "« " + existing + "\0x"s + " » : le chemin contient un caractère nul"}},
  };
  for (const auto& c : cases) EXPECT_EQ(write_error(c.path, "new", c.encoding), c.want);
  EXPECT_EQ(read_file(existing), "old");
  EXPECT_EQ(testing::list_folder(dir.path()), "existing");
}

TEST(WriteTextFile, WhatIsNotARegularFileIsRefusedAndLeftAsItIs) {
  TempDir dir;
  test_support::SpecialFiles special(dir);
  const std::string before = testing::list_folder(dir.path());
  for (const std::string& path : special.paths()) {
    const mode_t kind = test_support::kind_at(path);
    EXPECT_EQ(write_error(path, "new", "UTF-8"),
              (AppError{.code = "io",
                        .message = "« " + path + " » : ce n'est pas un fichier ordinaire"}));
    EXPECT_EQ(test_support::kind_at(path), kind) << path;
  }
  EXPECT_EQ(testing::list_folder(dir.path()), before);
}

TEST(WriteTextFile, AnswersTheNewState) {
  TempDir dir;
  std::string path = dir.file("a.txt");
  write_file(path, "old");
  ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
  timespec past[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
  FileStat stat = write_ok(path, "é\n", "UTF-8", true, Eol::crlf);
  EXPECT_EQ(stat.size, 7u);
  EXPECT_GT(stat.mtime, 1700000000000u);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(stat.mtime, static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000 +
                            static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 1000000);
  // Another program's write after the save is a change from what the save answered.
  write_file(path, "written by another program");
  EXPECT_NE(stat_path(path), stat);
}

}  // namespace
}  // namespace kelu::textio
