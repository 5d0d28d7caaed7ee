#include "encoding/detail/codec.h"

// Not written yet: decodes every byte as U+FFFD and refuses every character.
namespace kelu::encoding::detail {

bool decode_euc_jp(std::string_view bytes, std::string& out) {
  for (std::size_t i = 0; i < bytes.size(); ++i) append_utf8(out, replacement_character);
  return !bytes.empty();
}

Stop encode_euc_jp(std::string_view text, std::string&) {
  if (text.empty()) return std::nullopt;
  std::size_t pos = 0;
  return Unmappable{next_scalar(text, pos), 0};
}

}  // namespace kelu::encoding::detail
