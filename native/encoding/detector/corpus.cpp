#include "encoding/detector/corpus.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>

namespace kelu::encoding::detector {
namespace {

struct Language {
  const char* code;
  std::initializer_list<Encoding> encodings;
};

using E = Encoding;
const Language languages[] = {
    // Western Europe
    {"fr", {E::windows_1252, E::iso_8859_15}},
    {"de", {E::windows_1252, E::iso_8859_15}},
    {"es", {E::windows_1252, E::iso_8859_15}},
    {"it", {E::windows_1252, E::iso_8859_15}},
    {"pt", {E::windows_1252, E::iso_8859_15}},
    {"nl", {E::windows_1252, E::iso_8859_15}},
    {"sv", {E::windows_1252, E::iso_8859_15}},
    {"da", {E::windows_1252, E::iso_8859_15}},
    {"nb", {E::windows_1252, E::iso_8859_15}},
    {"fi", {E::windows_1252, E::iso_8859_15}},
    {"is", {E::windows_1252, E::iso_8859_15}},
    {"ca", {E::windows_1252, E::iso_8859_15}},
    {"eu", {E::windows_1252, E::iso_8859_15}},
    {"gl", {E::windows_1252, E::iso_8859_15}},
    {"sq", {E::windows_1252}},
    {"af", {E::windows_1252}},
    {"ga", {E::windows_1252, E::iso_8859_14}},
    {"gd", {E::windows_1252, E::iso_8859_14}},
    {"cy", {E::iso_8859_14}},
    // Central and South-Eastern Europe
    {"cs", {E::windows_1250, E::iso_8859_2}},
    {"sk", {E::windows_1250, E::iso_8859_2}},
    {"pl", {E::windows_1250, E::iso_8859_2}},
    {"hu", {E::windows_1250, E::iso_8859_2}},
    {"sl", {E::windows_1250, E::iso_8859_2}},
    {"hr", {E::windows_1250, E::iso_8859_2}},
    {"bs", {E::windows_1250, E::iso_8859_2}},
    {"sr_latin", {E::windows_1250, E::iso_8859_2}},
    {"ro", {E::iso_8859_16, E::windows_1250}},
    {"tr", {E::windows_1254, E::iso_8859_3}},
    {"eo", {E::iso_8859_3}},
    // The Baltic
    {"et", {E::windows_1257, E::iso_8859_13, E::iso_8859_15}},
    {"lt", {E::windows_1257, E::iso_8859_13, E::iso_8859_4}},
    {"lv", {E::windows_1257, E::iso_8859_13, E::iso_8859_4}},
    // Cyrillic
    {"ru", {E::windows_1251, E::koi8_r, E::ibm866, E::iso_8859_5, E::x_mac_cyrillic}},
    {"uk", {E::windows_1251, E::koi8_u, E::x_mac_cyrillic}},
    {"be", {E::windows_1251, E::iso_8859_5}},
    {"bg", {E::windows_1251, E::iso_8859_5}},
    {"sr", {E::windows_1251, E::iso_8859_5}},
    {"mk", {E::windows_1251, E::iso_8859_5}},
    // Greek, Hebrew, Arabic, Thai, Vietnamese
    {"el", {E::windows_1253, E::iso_8859_7}},
    {"he", {E::windows_1255, E::iso_8859_8}},
    {"ar", {E::windows_1256, E::iso_8859_6}},
    {"fa", {E::windows_1256}},
    {"th", {E::windows_874}},
    {"vi", {E::windows_1258}},
    // East Asia
    {"ja", {E::shift_jis, E::euc_jp, E::iso_2022_jp}},
    {"ko", {E::euc_kr}},
    {"zh_CN", {E::gbk}},
    {"zh_TW", {E::big5}},
};

struct Size {
  std::size_t bytes;
  std::size_t samples;
};
constexpr Size sizes[] = {{300, 8}, {4096, 4}, {102400, 1}};

// The lines of a corpus file, each a string.
std::vector<std::string> read_strings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(std::move(line));
  }
  return out;
}

// Each string the encoding can write, in the corpus order.
std::vector<std::string> encoded_strings(const std::vector<std::string>& strings, Encoding e) {
  std::vector<std::string> out;
  for (const std::string& s : strings) {
    Encoded encoded = encode(e, s);
    if (!encoded.unmappable) out.push_back(std::move(encoded.bytes));
  }
  return out;
}

// Paragraphs of four strings, from string first on, until the size is reached (going round
// the strings as often as needed).
std::string sample(const std::vector<std::string>& strings, std::size_t first, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; out.size() < size && !strings.empty(); ++i) {
    if (i > 0) out += i % 4 == 0 ? "\n" : " ";
    out += strings[(first + i) % strings.size()];
  }
  return out;
}

// Romanian S and T with a comma below (ISO-8859-16) written with a cedilla (windows-1250).
std::string with_cedillas(std::string text) {
  constexpr std::pair<std::string_view, std::string_view> forms[] = {
      {"ș", "ş"}, {"ț", "ţ"}, {"Ș", "Ş"}, {"Ț", "Ţ"}};
  for (const auto& [comma, cedilla] : forms) {
    for (std::size_t at = text.find(comma); at != std::string::npos; at = text.find(comma, at))
      text.replace(at, comma.size(), cedilla);
  }
  return text;
}

}  // namespace

Corpus make_corpus(const std::string& folder) {
  Corpus corpus;
  for (const Language& language : languages) {
    std::vector<std::string> strings = read_strings(folder + "/" + language.code + ".txt");
    if (strings.empty()) {
      corpus.missing.push_back(language.code);
      continue;
    }
    for (Encoding e : language.encodings) {
      std::vector<std::string> encoded = encoded_strings(strings, e);
      std::size_t total = 0;
      for (const std::string& s : encoded) total += s.size() + 1;
      for (const Size& size : sizes) {
        // Samples far enough apart not to share strings, none when the text is too short for
        // them; a single sample goes round its text as often as it needs.
        if (size.samples > 1 && total < size.bytes * size.samples) continue;
        for (std::size_t k = 0; k < size.samples; ++k) {
          std::size_t first = k * encoded.size() / size.samples;
          corpus.files.push_back(
              {language.code, e, size.bytes, sample(encoded, first, size.bytes)});
        }
      }
    }
  }
  return corpus;
}

std::string prose(const std::string& folder, const std::string& language, Encoding encoding,
                  std::size_t size) {
  return sample(encoded_strings(read_strings(folder + "/" + language + ".txt"), encoding), 0, size);
}

bool reads_alike(const CorpusFile& file, Encoding guess) {
  if (guess == file.encoding) return true;
  std::string read = decode(guess, file.bytes).text;
  std::string truth = decode(file.encoding, file.bytes).text;
  if (file.language == "ro") {
    for (std::string* text : {&read, &truth}) *text = with_cedillas(*text);
  }
  return read == truth;
}

}  // namespace kelu::encoding::detector
