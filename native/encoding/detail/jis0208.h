#pragma once

// The index jis0208 tables shared by the Japanese codecs, each built on first use.

#include "encoding/detail/multibyte.h"
#include "encoding/detail/reverse_index.h"

namespace kelu::encoding::detail {

// The UTF-8 forms, for the decoders.
const Utf8Index& jis0208_forms();

// Each code point's row and cell at its first pointer, as ISO-2022-JP writes them (21-7E each),
// for the EUC-JP and ISO-2022-JP encoders.
const ReverseIndex& jis0208_row_cell();

}  // namespace kelu::encoding::detail
