// libFuzzer target for the read path: detection and decoding of arbitrary bytes, detected and
// with each family of given encodings. Whatever the bytes, the text is valid UTF-8 with LF
// line ends only, and only detection may refuse content as binary. The legacy-encoding guess
// also sees every input whole, NUL bytes and UTF-8 included: it answers a legacy encoding of
// the standard.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/utf8.h"
#include "encoding/encoding.h"
#include "textio/read.h"

namespace {

using kelu::encoding::Encoding;
using kelu::textio::EncodingKind;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::optional<EncodingKind> kinds[] = {
      std::nullopt,
      EncodingKind{EncodingKind::Utf8},
      EncodingKind{EncodingKind::Utf16Le},
      EncodingKind{EncodingKind::Utf16Be},
      EncodingKind{EncodingKind::Latin1},
      EncodingKind{EncodingKind::Other, Encoding::windows_1252},
      EncodingKind{EncodingKind::Other, Encoding::shift_jis},
      EncodingKind{EncodingKind::Other, Encoding::euc_jp},
      EncodingKind{EncodingKind::Other, Encoding::iso_2022_jp},
      EncodingKind{EncodingKind::Other, Encoding::gb18030},
      EncodingKind{EncodingKind::Other, Encoding::big5},
      EncodingKind{EncodingKind::Other, Encoding::euc_kr},
  };
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Encoding guess = kelu::encoding::guess_legacy(bytes);
  check(guess != Encoding::utf8 && guess != Encoding::utf16be && guess != Encoding::utf16le &&
        guess != Encoding::replacement && guess != Encoding::x_user_defined);
  for (const auto& kind : kinds) {
    auto decoded = kelu::textio::decode_text(bytes, kind);
    if (!decoded) {
      check(!kind);
      continue;
    }
    check(kelu::base::is_valid_utf8(decoded->text));
    check(decoded->text.find('\r') == std::string::npos);
    if (kind) check(decoded->kind == *kind);
  }
  return 0;
}
