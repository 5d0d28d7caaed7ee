/*
 * Checks label lookup, canonical names and the label table against each other through the public
 * functions and detail::label_table. Hand-picked rows pin down the trimming and folding rules, and
 * loops over all encodings and all table rows catch entries that disagree.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "encoding/detail/labels.h"
#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

using E = Encoding;

TEST(Labels, GetAnEncodingStripsAsciiWhitespaceAndFoldsAsciiCase) {
  struct Case {
    // A std::string, not a C string, so that one row can hold a NUL inside the label.
    std::string label;
    std::optional<E> expected;
  } cases[] = {
      {"utf-8", E::utf8},
      {" \t\n\f\rUTF8 \r\n", E::utf8},
      {"Shift_JIS", E::shift_jis},
      {"LATIN1", E::windows_1252},
      {"iso-8859-1", E::windows_1252},
      {"ISO_8859-8-I", std::nullopt},  // underscore where the label has a hyphen
      {"csISO88598I", E::iso_8859_8_i},
      {"ks_c_5601-1987", E::euc_kr},
      {"cseucpkdfmtjapanese", E::euc_jp},  // the longest label
      {"iso-2022-kr", E::replacement},
      {"x-user-defined", E::x_user_defined},
      {"unicode", E::utf16le},
      {"windows_1252", std::nullopt},
      {"utf 8", std::nullopt},
      {"utf-8\v", std::nullopt},               // vertical tab is not ASCII white space here
      {"\xC2\xA0utf-8", std::nullopt},         // no-break space
      {"utf-8\xE3\x80\x80", std::nullopt},     // ideographic space
      {"\xE2\x84\xAAoi8-r", std::nullopt},     // Kelvin sign for K
      {"\xC4\xB1so-2022-jp", std::nullopt},    // dotless i
      {"cseucpkdfmtjapanesex", std::nullopt},  // longer than any label
      {"", std::nullopt},
      {" \t ", std::nullopt},
      {std::string("utf-8\0", 6), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(get_encoding(c.label), c.expected) << c.label;
}

// The literal comparisons fix the exact letter case, which the loop below cannot see because the
// lookup folds case.
TEST(Labels, CanonicalNamesAreTheStandardsSpelling) {
  EXPECT_EQ(canonical_name(E::utf8), "UTF-8");
  EXPECT_EQ(canonical_name(E::windows_1252), "windows-1252");
  EXPECT_EQ(canonical_name(E::shift_jis), "Shift_JIS");
  EXPECT_EQ(canonical_name(E::gb18030), "gb18030");
  EXPECT_EQ(canonical_name(E::gbk), "GBK");
  EXPECT_EQ(canonical_name(E::big5), "Big5");
  EXPECT_EQ(canonical_name(E::euc_kr), "EUC-KR");
  EXPECT_EQ(canonical_name(E::macintosh), "macintosh");
  EXPECT_EQ(canonical_name(E::x_mac_cyrillic), "x-mac-cyrillic");
  EXPECT_EQ(canonical_name(E::iso_8859_8_i), "ISO-8859-8-I");
  EXPECT_EQ(canonical_name(E::utf16le), "UTF-16LE");
  // Every name is also a label of its own encoding.
  for (std::size_t i = 0; i < encoding_count; ++i) {
    // Relies on the enumerators running from 0 to encoding_count - 1 without gaps. Two swapped
    // names fail here, since each would look up the other's encoding.
    auto e = static_cast<E>(i);
    EXPECT_EQ(get_encoding(canonical_name(e)), e) << canonical_name(e);
  }
}

TEST(Labels, TableHasEveryLabelOnceAndEveryEncoding) {
  auto table = detail::label_table();
  EXPECT_EQ(table.size(), 228u);
  std::size_t per_encoding[encoding_count] = {};
  for (const auto& entry : table) {
    ++per_encoding[static_cast<std::size_t>(entry.encoding)];
    // Searching for each row's own label shows that every row can be reached. A label with an
    // upper-case letter would fail, as the key is folded and the table is not; so would the second
    // of two rows that give one label different encodings.
    EXPECT_EQ(get_encoding(entry.label), entry.encoding) << entry.label;
  }
  // An encoding without any label could never be chosen by get_encoding. The index is printed
  // because a count of zero alone would not tell which one it is.
  for (std::size_t i = 0; i < encoding_count; ++i) EXPECT_GT(per_encoding[i], 0u) << i;
}

}  // namespace
}  // namespace kelu::encoding
