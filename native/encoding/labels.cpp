/*
 * Turns an encoding label, as a document or protocol might spell it, into an Encoding value, and
 * an Encoding back into its canonical name. Two constant tables hold all the data: one sorted by
 * lower-case label for the way in, one indexed by the enumerator's value for the way out. A lookup
 * trims and lower-cases its input in a fixed local buffer sized from the label table, then
 * searches that table, so it allocates nothing. Nothing here changes at run time, so calls need no
 * order or locking.
 */
#include <algorithm>
#include <array>
#include <cstddef>

#include "encoding/detail/labels.h"
#include "encoding/encoding.h"

namespace kelu::encoding {
namespace {

using E = Encoding;

// The standard's labels, sorted so that a lookup is a binary search.
constexpr std::array<detail::LabelEntry, 228> labels{{
    {"866", E::ibm866},
    {"ansi_x3.4-1968", E::windows_1252},
    {"arabic", E::iso_8859_6},
    {"ascii", E::windows_1252},
    {"asmo-708", E::iso_8859_6},
    {"big5", E::big5},
    {"big5-hkscs", E::big5},
    {"chinese", E::gbk},
    {"cn-big5", E::big5},
    {"cp1250", E::windows_1250},
    {"cp1251", E::windows_1251},
    {"cp1252", E::windows_1252},
    {"cp1253", E::windows_1253},
    {"cp1254", E::windows_1254},
    {"cp1255", E::windows_1255},
    {"cp1256", E::windows_1256},
    {"cp1257", E::windows_1257},
    {"cp1258", E::windows_1258},
    {"cp819", E::windows_1252},
    {"cp866", E::ibm866},
    {"csbig5", E::big5},
    {"cseuckr", E::euc_kr},
    {"cseucpkdfmtjapanese", E::euc_jp},
    {"csgb2312", E::gbk},
    {"csibm866", E::ibm866},
    {"csiso2022jp", E::iso_2022_jp},
    {"csiso2022kr", E::replacement},
    {"csiso58gb231280", E::gbk},
    {"csiso88596e", E::iso_8859_6},
    {"csiso88596i", E::iso_8859_6},
    {"csiso88598e", E::iso_8859_8},
    {"csiso88598i", E::iso_8859_8_i},
    {"csisolatin1", E::windows_1252},
    {"csisolatin2", E::iso_8859_2},
    {"csisolatin3", E::iso_8859_3},
    {"csisolatin4", E::iso_8859_4},
    {"csisolatin5", E::windows_1254},
    {"csisolatin6", E::iso_8859_10},
    {"csisolatin9", E::iso_8859_15},
    {"csisolatinarabic", E::iso_8859_6},
    {"csisolatincyrillic", E::iso_8859_5},
    {"csisolatingreek", E::iso_8859_7},
    {"csisolatinhebrew", E::iso_8859_8},
    {"cskoi8r", E::koi8_r},
    {"csksc56011987", E::euc_kr},
    {"csmacintosh", E::macintosh},
    {"csshiftjis", E::shift_jis},
    {"csunicode", E::utf16le},
    {"cyrillic", E::iso_8859_5},
    {"dos-874", E::windows_874},
    {"ecma-114", E::iso_8859_6},
    {"ecma-118", E::iso_8859_7},
    {"elot_928", E::iso_8859_7},
    {"euc-jp", E::euc_jp},
    {"euc-kr", E::euc_kr},
    {"gb18030", E::gb18030},
    {"gb2312", E::gbk},
    {"gb_2312", E::gbk},
    {"gb_2312-80", E::gbk},
    {"gbk", E::gbk},
    {"greek", E::iso_8859_7},
    {"greek8", E::iso_8859_7},
    {"hebrew", E::iso_8859_8},
    {"hz-gb-2312", E::replacement},
    {"ibm819", E::windows_1252},
    {"ibm866", E::ibm866},
    {"iso-10646-ucs-2", E::utf16le},
    {"iso-2022-cn", E::replacement},
    {"iso-2022-cn-ext", E::replacement},
    {"iso-2022-jp", E::iso_2022_jp},
    {"iso-2022-kr", E::replacement},
    {"iso-8859-1", E::windows_1252},
    {"iso-8859-10", E::iso_8859_10},
    {"iso-8859-11", E::windows_874},
    {"iso-8859-13", E::iso_8859_13},
    {"iso-8859-14", E::iso_8859_14},
    {"iso-8859-15", E::iso_8859_15},
    {"iso-8859-16", E::iso_8859_16},
    {"iso-8859-2", E::iso_8859_2},
    {"iso-8859-3", E::iso_8859_3},
    {"iso-8859-4", E::iso_8859_4},
    {"iso-8859-5", E::iso_8859_5},
    {"iso-8859-6", E::iso_8859_6},
    {"iso-8859-6-e", E::iso_8859_6},
    {"iso-8859-6-i", E::iso_8859_6},
    {"iso-8859-7", E::iso_8859_7},
    {"iso-8859-8", E::iso_8859_8},
    {"iso-8859-8-e", E::iso_8859_8},
    {"iso-8859-8-i", E::iso_8859_8_i},
    {"iso-8859-9", E::windows_1254},
    {"iso-ir-100", E::windows_1252},
    {"iso-ir-101", E::iso_8859_2},
    {"iso-ir-109", E::iso_8859_3},
    {"iso-ir-110", E::iso_8859_4},
    {"iso-ir-126", E::iso_8859_7},
    {"iso-ir-127", E::iso_8859_6},
    {"iso-ir-138", E::iso_8859_8},
    {"iso-ir-144", E::iso_8859_5},
    {"iso-ir-148", E::windows_1254},
    {"iso-ir-149", E::euc_kr},
    {"iso-ir-157", E::iso_8859_10},
    {"iso-ir-58", E::gbk},
    {"iso8859-1", E::windows_1252},
    {"iso8859-10", E::iso_8859_10},
    {"iso8859-11", E::windows_874},
    {"iso8859-13", E::iso_8859_13},
    {"iso8859-14", E::iso_8859_14},
    {"iso8859-15", E::iso_8859_15},
    {"iso8859-2", E::iso_8859_2},
    {"iso8859-3", E::iso_8859_3},
    {"iso8859-4", E::iso_8859_4},
    {"iso8859-5", E::iso_8859_5},
    {"iso8859-6", E::iso_8859_6},
    {"iso8859-7", E::iso_8859_7},
    {"iso8859-8", E::iso_8859_8},
    {"iso8859-9", E::windows_1254},
    {"iso88591", E::windows_1252},
    {"iso885910", E::iso_8859_10},
    {"iso885911", E::windows_874},
    {"iso885913", E::iso_8859_13},
    {"iso885914", E::iso_8859_14},
    {"iso885915", E::iso_8859_15},
    {"iso88592", E::iso_8859_2},
    {"iso88593", E::iso_8859_3},
    {"iso88594", E::iso_8859_4},
    {"iso88595", E::iso_8859_5},
    {"iso88596", E::iso_8859_6},
    {"iso88597", E::iso_8859_7},
    {"iso88598", E::iso_8859_8},
    {"iso88599", E::windows_1254},
    {"iso_8859-1", E::windows_1252},
    {"iso_8859-15", E::iso_8859_15},
    {"iso_8859-1:1987", E::windows_1252},
    {"iso_8859-2", E::iso_8859_2},
    {"iso_8859-2:1987", E::iso_8859_2},
    {"iso_8859-3", E::iso_8859_3},
    {"iso_8859-3:1988", E::iso_8859_3},
    {"iso_8859-4", E::iso_8859_4},
    {"iso_8859-4:1988", E::iso_8859_4},
    {"iso_8859-5", E::iso_8859_5},
    {"iso_8859-5:1988", E::iso_8859_5},
    {"iso_8859-6", E::iso_8859_6},
    {"iso_8859-6:1987", E::iso_8859_6},
    {"iso_8859-7", E::iso_8859_7},
    {"iso_8859-7:1987", E::iso_8859_7},
    {"iso_8859-8", E::iso_8859_8},
    {"iso_8859-8:1988", E::iso_8859_8},
    {"iso_8859-9", E::windows_1254},
    {"iso_8859-9:1989", E::windows_1254},
    {"koi", E::koi8_r},
    {"koi8", E::koi8_r},
    {"koi8-r", E::koi8_r},
    {"koi8-ru", E::koi8_u},
    {"koi8-u", E::koi8_u},
    {"koi8_r", E::koi8_r},
    {"korean", E::euc_kr},
    {"ks_c_5601-1987", E::euc_kr},
    {"ks_c_5601-1989", E::euc_kr},
    {"ksc5601", E::euc_kr},
    {"ksc_5601", E::euc_kr},
    {"l1", E::windows_1252},
    {"l2", E::iso_8859_2},
    {"l3", E::iso_8859_3},
    {"l4", E::iso_8859_4},
    {"l5", E::windows_1254},
    {"l6", E::iso_8859_10},
    {"l9", E::iso_8859_15},
    {"latin1", E::windows_1252},
    {"latin2", E::iso_8859_2},
    {"latin3", E::iso_8859_3},
    {"latin4", E::iso_8859_4},
    {"latin5", E::windows_1254},
    {"latin6", E::iso_8859_10},
    {"logical", E::iso_8859_8_i},
    {"mac", E::macintosh},
    {"macintosh", E::macintosh},
    {"ms932", E::shift_jis},
    {"ms_kanji", E::shift_jis},
    {"replacement", E::replacement},
    {"shift-jis", E::shift_jis},
    {"shift_jis", E::shift_jis},
    {"sjis", E::shift_jis},
    {"sun_eu_greek", E::iso_8859_7},
    {"tis-620", E::windows_874},
    {"ucs-2", E::utf16le},
    {"unicode", E::utf16le},
    {"unicode-1-1-utf-8", E::utf8},
    {"unicode11utf8", E::utf8},
    {"unicode20utf8", E::utf8},
    {"unicodefeff", E::utf16le},
    {"unicodefffe", E::utf16be},
    {"us-ascii", E::windows_1252},
    {"utf-16", E::utf16le},
    {"utf-16be", E::utf16be},
    {"utf-16le", E::utf16le},
    {"utf-8", E::utf8},
    {"utf8", E::utf8},
    {"visual", E::iso_8859_8},
    {"windows-1250", E::windows_1250},
    {"windows-1251", E::windows_1251},
    {"windows-1252", E::windows_1252},
    {"windows-1253", E::windows_1253},
    {"windows-1254", E::windows_1254},
    {"windows-1255", E::windows_1255},
    {"windows-1256", E::windows_1256},
    {"windows-1257", E::windows_1257},
    {"windows-1258", E::windows_1258},
    {"windows-31j", E::shift_jis},
    {"windows-874", E::windows_874},
    {"windows-949", E::euc_kr},
    {"x-cp1250", E::windows_1250},
    {"x-cp1251", E::windows_1251},
    {"x-cp1252", E::windows_1252},
    {"x-cp1253", E::windows_1253},
    {"x-cp1254", E::windows_1254},
    {"x-cp1255", E::windows_1255},
    {"x-cp1256", E::windows_1256},
    {"x-cp1257", E::windows_1257},
    {"x-cp1258", E::windows_1258},
    {"x-euc-jp", E::euc_jp},
    {"x-gbk", E::gbk},
    {"x-mac-cyrillic", E::x_mac_cyrillic},
    {"x-mac-roman", E::macintosh},
    {"x-mac-ukrainian", E::x_mac_cyrillic},
    {"x-sjis", E::shift_jis},
    {"x-unicode20utf8", E::utf8},
    {"x-user-defined", E::x_user_defined},
    {"x-x-big5", E::big5},
}};
// The binary search in get_encoding depends on this order, so a misplaced row stops the build
// instead of hiding labels. Order is by byte value: "-" comes before digits, digits before ":",
// and "_" after digits but before lower-case letters, which is why "iso_8859-15" precedes
// "iso_8859-1:1987". With fewer rows than the declared size, the array would end in empty labels,
// and those fail here too. Equal neighbours pass, as neither is less than the other.
static_assert(std::is_sorted(labels.begin(), labels.end(),
                             [](const auto& a, const auto& b) { return a.label < b.label; }));

// Canonical names, indexed by Encoding.
constexpr std::array<std::string_view, encoding_count> names{
    "UTF-8",        "IBM866",       "ISO-8859-2",   "ISO-8859-3",     "ISO-8859-4",
    "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",     "ISO-8859-8-I",
    "ISO-8859-10",  "ISO-8859-13",  "ISO-8859-14",  "ISO-8859-15",    "ISO-8859-16",
    "KOI8-R",       "KOI8-U",       "macintosh",    "windows-874",    "windows-1250",
    "windows-1251", "windows-1252", "windows-1253", "windows-1254",   "windows-1255",
    "windows-1256", "windows-1257", "windows-1258", "x-mac-cyrillic", "GBK",
    "gb18030",      "Big5",         "EUC-JP",       "ISO-2022-JP",    "Shift_JIS",
    "EUC-KR",       "replacement",  "UTF-16BE",     "UTF-16LE",       "x-user-defined",
};

// Computed at compile time because it is the size of the buffer in get_encoding. It follows the
// table by itself: now 19, from "cseucpkdfmtjapanese", and a longer new label would enlarge the
// buffer with no other edit.
constexpr std::size_t longest_label = [] {
  std::size_t longest = 0;
  for (const auto& entry : labels) longest = std::max(longest, entry.label.size());
  return longest;
}();

// Narrower than std::isspace: vertical tab is left out, and the locale plays no part. Bytes above
// 0x7F never match, so a UTF-8 no-break space (C2 A0) stays in the label and makes the lookup
// fail.
constexpr bool is_ascii_whitespace(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole program. Rows come
// in label order, and one encoding can appear in many of them.
std::span<const detail::LabelEntry> detail::label_table() {
  return labels;
}

// Returns nullopt for anything that is not a label once white space at both ends is removed and
// A-Z folded; nothing inside the label is skipped or repaired. For example, "\tUTF8 \r\n" is
// trimmed to "UTF8", folded to "utf8" and found as Encoding::utf8, while "utf 8" keeps its space
// and is not found.
std::optional<Encoding> get_encoding(std::string_view label) {
  while (!label.empty() && is_ascii_whitespace(label.front())) label.remove_prefix(1);
  while (!label.empty() && is_ascii_whitespace(label.back())) label.remove_suffix(1);
  // Must come before the copy below, which writes one byte per character into a buffer of
  // longest_label bytes: a label of 20 characters would run past its 19. It comes after the
  // trimming, so padding of any length does not count. A label that was all white space is empty
  // by now and ends here.
  if (label.empty() || label.size() > longest_label) return std::nullopt;
  // Only A-Z fold: a non-ASCII letter such as the Kelvin sign never matches "k".
  std::array<char, longest_label> lower{};
  for (std::size_t i = 0; i < label.size(); ++i) {
    char c = label[i];
    // A byte of a multi-byte character is left alone whether char is signed or not: it is then
    // either negative, below 'A', or above 'Z'.
    lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // The view stops at the label's own length; the zero bytes that fill the rest of the buffer
  // would otherwise be part of the key and nothing would match. The length also counts an embedded
  // NUL as an ordinary character, so "utf-8" followed by a NUL is a different key.
  std::string_view key(lower.data(), label.size());
  // Finds the first row whose label is not less than the key, in about eight comparisons for 228
  // rows. The comparison takes a row and a bare key, so no dummy row has to be built for the
  // search.
  auto it =
      std::lower_bound(labels.begin(), labels.end(), key,
                       [](const detail::LabelEntry& e, std::string_view k) { return e.label < k; });
  // The search gives a position even when there is no match, so the label must be compared for
  // equality: "utf-1" lands on "utf-16". A key beyond the last label, such as "zzz", gives end(),
  // which has to be ruled out before the row is read.
  if (it == labels.end() || it->label != key) return std::nullopt;
  return it->encoding;
}

// The enumerator's value is used directly as the index, so the argument must be a real Encoding,
// and names must keep the order of the enumerators. A new encoding needs its name at the matching
// position; a name missing at the end would still compile and give an empty view. The returned
// view refers to a string literal and never expires.
std::string_view canonical_name(Encoding encoding) {
  return names[static_cast<std::size_t>(encoding)];
}

}  // namespace kelu::encoding
