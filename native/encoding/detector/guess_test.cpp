#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>

#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

// The fixtures are written in UTF-8 here and converted with the C library's converter.
std::string convert(const char* to, std::string_view text) {
  iconv_t cd = iconv_open(to, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << to;
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  char* dst = out.data();
  std::size_t in_left = text.size(), out_left = out.size();
  EXPECT_NE(iconv(cd, &in, &in_left, &dst, &out_left), static_cast<std::size_t>(-1)) << to;
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

constexpr std::string_view french =
    "Le théâtre de l'été : où est la forêt ? « Voilà », dit-elle, en français. Les œuvres "
    "complètes coûtent cher.\n";
constexpr std::string_view russian =
    "Привет, как дела? Это простой русский текст для проверки определения кодировки. Москва - "
    "столица России. Мы живём в большом городе, и у нас много друзей.\n";
constexpr std::string_view japanese =
    "日本語のテキストです。これは文字コードの判定のための文章です。東京は日本の首都です。\n";
constexpr std::string_view korean =
    "한국어 텍스트입니다. 이것은 문자 인코딩 감지를 위한 문장입니다. 서울은 한국의 수도입니다.\n";

TEST(Detector, NamesTheLegacyEncodingOfTheData) {
  struct Case {
    const char* iconv_name;
    std::string_view text;
    Encoding expected;
  } cases[] = {
      {"WINDOWS-1252", french, Encoding::windows_1252},
      {"WINDOWS-1251", russian, Encoding::windows_1251},
      {"KOI8-R", russian, Encoding::koi8_r},
      {"MAC-CYRILLIC", russian, Encoding::x_mac_cyrillic},  // the detector says MAC-CYRILLIC
      {"SHIFT_JIS", japanese, Encoding::shift_jis},
      {"EUC-KR", korean, Encoding::euc_kr},  // the detector says UHC
      {"ISO-2022-JP", japanese, Encoding::iso_2022_jp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guess_legacy(convert(c.iconv_name, c.text)), c.expected) << c.iconv_name;
  }
}

// Kinds of text once misread: a page of markup with one accented word (once windows-874), a
// short Italian text (windows-1251), a Romanian text with the cedilla letters windows-1250
// writes (ISO-8859-16), Greek with an elided word, whose apostrophe windows-1253 reads as a
// capital alpha, and a price in drachmas, which it reads as a yen sign, and French written on a
// Macintosh (windows-1256).
TEST(Detector, ReadsTheKindsOnceMisread) {
  const std::string page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\"><title>Page</title>"
      "<style>body{font-family:Arial;margin:0}td{padding:4px}</style></head><body><table "
      "width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td class=\"nav\">"
      "<a href=\"index.htm\">Home</a> | <a href=\"news.htm\">News</a></td></tr><tr><td>Café"
      "</td></tr></table></body></html>";
  struct Case {
    const char* iconv_name;
    std::string_view text;
    Encoding expected;
  } cases[] = {
      {"WINDOWS-1252", page, Encoding::windows_1252},
      {"ISO-8859-1", "Dove può andare? Là, più su.", Encoding::windows_1252},
      {"WINDOWS-1250", "Fişierul nu a putut fi deschis. Încercaţi din nou mai târziu.",
       Encoding::windows_1250},
      {"ISO-8859-7", "Δεν μπορώ να το κάνω, σ’ το λέω.", Encoding::iso_8859_7},
      {"ISO-8859-7", "Τιμή 10 ₯", Encoding::iso_8859_7},
      {"MACINTOSH", french, Encoding::macintosh},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guess_legacy(convert(c.iconv_name, c.text)), c.expected)
        << c.iconv_name << ": " << c.text;
  }
}

// A word or a line of French, with a letter or two beyond ASCII, is read as French: its models
// have seldom met ù, â or ï, and a Baltic, Hebrew or Cyrillic reading once won.
TEST(Detector, ShortFrenchIsWindows1252) {
  for (std::string_view text : {"Où ça ?", "Créé le 3 mai.", "naïve", "Çà et là", "coût", "Tâche"})
    EXPECT_EQ(guess_legacy(convert("WINDOWS-1252", text)), Encoding::windows_1252) << text;
}

// Data of a megabyte and more is cut into blocks counted on several threads.
TEST(Detector, BigDataGetsTheSameAnswers) {
  std::string koi8, sjis;
  while (koi8.size() < 3'000'000) koi8 += convert("KOI8-R", russian);
  while (sjis.size() < 3'000'000) sjis += convert("SHIFT_JIS", japanese);
  EXPECT_EQ(guess_legacy(koi8), Encoding::koi8_r);
  EXPECT_EQ(guess_legacy(sjis), Encoding::shift_jis);
}

// A lone non-ASCII byte followed by a letter decodes in every double-byte encoding: one East
// Asian character is no evidence against the single-byte reading.
TEST(Detector, AStrayByteIsNoEastAsianText) {
  EXPECT_EQ(guess_legacy("Bat, bi,\xB7"
                         "eta hiru zenbaki dira.\n"),
            Encoding::windows_1252);
}

TEST(Detector, UnicodeAndUnknownAnswersBecomeWindows1252) {
  EXPECT_EQ(guess_legacy(""), Encoding::windows_1252);
  EXPECT_EQ(guess_legacy("plain ASCII text\n"), Encoding::windows_1252);
  EXPECT_EQ(guess_legacy(french), Encoding::windows_1252);  // UTF-8
  EXPECT_EQ(guess_legacy(convert("UTF-16", french)), Encoding::windows_1252);
  // Named by the detector, but labels of the replacement encoding.
  EXPECT_EQ(guess_legacy(convert("ISO-2022-KR", korean)), Encoding::windows_1252);
  EXPECT_EQ(guess_legacy("~{<:Ky2;S{#,NpJ)l6HK!#~}Hello ~{<:Ky2;S{#,NpJ)l6HK!#~}\n"),
            Encoding::windows_1252);  // HZ-GB-2312
}

}  // namespace
}  // namespace kelu::encoding
