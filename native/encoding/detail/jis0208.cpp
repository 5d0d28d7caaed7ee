#include "encoding/detail/jis0208.h"

#include "encoding/detail/reverse_index.h"

namespace kelu::encoding::detail {

std::optional<std::size_t> jis0208_pointer(char32_t code_point) {
  static const ReverseIndex reverse(index::jis0208, {});
  return reverse.pointer(code_point);
}

}  // namespace kelu::encoding::detail
