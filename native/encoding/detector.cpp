#include <memory>
#include <string_view>

#include <uchardet/uchardet.h>

#include "encoding/encoding.h"

// The system's detector guesses legacy encodings. Its names are mapped to the standard's; when
// it names nothing usable, or a Unicode encoding (the caller has already ruled UTF-8 out),
// windows-1252 is the answer, the likeliest legacy encoding of text written in French.
namespace kelu::encoding {
namespace {

struct DetectorDeleter {
  void operator()(uchardet* detector) const { uchardet_delete(detector); }
};

// Detector names that are no label of the standard but name one of its encodings.
std::optional<Encoding> known_alias(std::string_view name) {
  if (name == "UHC") return Encoding::euc_kr;
  if (name == "MAC-CYRILLIC") return Encoding::x_mac_cyrillic;
  return std::nullopt;
}

bool usable_guess(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf8:
    case Encoding::utf16be:
    case Encoding::utf16le:
    case Encoding::replacement:
    case Encoding::x_user_defined:
      return false;
    default:
      return true;
  }
}

}  // namespace

Encoding guess_legacy(std::string_view bytes) {
  std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
  if (!detector) return Encoding::windows_1252;
  if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) {
    return Encoding::windows_1252;
  }
  uchardet_data_end(detector.get());
  const char* answer = uchardet_get_charset(detector.get());
  std::string_view name = answer ? answer : "";
  std::optional<Encoding> guess = known_alias(name);
  if (!guess) guess = get_encoding(name);
  if (!guess || !usable_guess(*guess)) return Encoding::windows_1252;
  return *guess;
}

}  // namespace kelu::encoding
