#include "encoding/detail/jis0208.h"

namespace kelu::encoding::detail {

const Utf8Index& jis0208_forms() {
  static const Utf8Index forms(index::jis0208);
  return forms;
}

const ReverseIndex& jis0208_row_cell() {
  static const ReverseIndex reverse(index::jis0208, {}, [](std::size_t pointer) {
    return static_cast<std::uint16_t>((pointer / 94 + 0x21) << 8 | (pointer % 94 + 0x21));
  });
  return reverse;
}

}  // namespace kelu::encoding::detail
