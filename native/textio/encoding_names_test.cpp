#include "textio/encoding_names.h"

#include <gtest/gtest.h>

namespace kelu::textio {
namespace {

using encoding::Encoding;

TEST(ParseEncodingName, QuickNamesLabelsAndRefusals) {
  const EncodingKind utf8{EncodingKind::Utf8}, le{EncodingKind::Utf16Le}, be{EncodingKind::Utf16Be},
      latin1{EncodingKind::Latin1}, w1252{EncodingKind::Other, Encoding::windows_1252};
  struct Case {
    const char* name;
    std::optional<EncodingKind> kind;
  } cases[] = {
      {" UTF_8 ", utf8},
      {"\xE2\x80\x83Utf8\xC2\xA0", utf8},  // Unicode white space at both ends
      {"UTF-16", le},
      {"utf_16BE", be},
      {"Latin_1", latin1},
      {"ISO_8859-1", latin1},
      {"iso-8859-1", latin1},
      {"windows-1252", w1252},
      {"WINDOWS-1252", w1252},
      {"cp1252", w1252},
      {"iso88591", w1252},
      {"ascii", w1252},
      {"l1", w1252},
      {"ucs-2", le},
      {"unicode", le},
      {"unicodefffe", be},
      {"Shift_JIS", EncodingKind{EncodingKind::Other, Encoding::shift_jis}},
      {"windows_1252", std::nullopt},
      {"iso-2022-kr", std::nullopt},
      {"hz-gb-2312", std::nullopt},
      {"x-user-defined", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"utf 8", std::nullopt},
      {"windows-1252-and-much-more-than-any-label", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_encoding_name(c.name), c.kind) << c.name;
}

TEST(ParseEncodingName, ReportedNames) {
  struct Case {
    const char* name;
    const char* reported;
  } cases[] = {
      {"utf8", "UTF-8"},        {"utf-16le", "UTF-16LE"},   {"utf-16be", "UTF-16BE"},
      {"latin1", "ISO-8859-1"}, {"cp1252", "windows-1252"}, {"sjis", "Shift_JIS"},
      {"gb18030", "gb18030"},   {"korean", "EUC-KR"},       {"mac", "macintosh"},
  };
  for (const auto& c : cases) EXPECT_EQ(reported_name(*parse_encoding_name(c.name)), c.reported);
}

TEST(ParseEncodingName, UnknownNameError) {
  EXPECT_EQ(unknown_encoding_error(" x_y "),
            (AppError{.code = "encoding", .message = "Encodage inconnu :  x_y "}));
}

}  // namespace
}  // namespace kelu::textio
