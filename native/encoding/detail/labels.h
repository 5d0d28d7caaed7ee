#pragma once

// The standard's label table: every label, lower case, with the encoding it names.

#include <span>
#include <string_view>

#include "encoding/encoding.h"

namespace kelu::encoding::detail {

struct LabelEntry {
  std::string_view label;
  Encoding encoding;
};

// All labels, sorted by label.
std::span<const LabelEntry> label_table();

}  // namespace kelu::encoding::detail
