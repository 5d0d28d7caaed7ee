#pragma once

// The jis0208 lookups shared by the Japanese encoders.

#include <cstddef>
#include <optional>

namespace kelu::encoding::detail {

// The first pointer of a code point in index jis0208 (EUC-JP and ISO-2022-JP).
std::optional<std::size_t> jis0208_pointer(char32_t code_point);

}  // namespace kelu::encoding::detail
