#include "encoding/detail/jis0208.h"

namespace kelu::encoding::detail {

const Utf8Index& jis0208_forms() {
  static const Utf8Index forms(index::jis0208);
  return forms;
}

const ReverseIndex& jis0208_first_pointers() {
  static const ReverseIndex reverse(index::jis0208, {});
  return reverse;
}

}  // namespace kelu::encoding::detail
