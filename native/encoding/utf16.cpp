#include "encoding/detail/codec.h"

// Not written yet.
namespace kelu::encoding::detail {

bool decode_utf16(std::string_view bytes, bool, std::string& out) {
  for (std::size_t i = 0; i < bytes.size(); ++i) append_utf8(out, replacement_character);
  return !bytes.empty();
}

}  // namespace kelu::encoding::detail
