#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "kelucorrect/records.h"

namespace kelu::kelucorrect {

// Turns the checker's standard output into remarks placed in UTF-16 code units of `text`, the
// text that was checked. Nothing when the answer is unreadable: not one JSON array (with only
// spaces, tabs, CR and LF around it), or JSON that the reader refuses. Findings that cannot be
// placed are passed over; the others keep the answer's order.
std::optional<std::vector<CheckerRemark>> parse_checker_answer(std::string_view answer,
                                                               std::string_view text);

// The non-empty strings among the array's elements, in order, at most `limit` of them.
std::vector<std::string> collect_nonempty_strings(const json::Json& elements, std::size_t limit);

}  // namespace kelu::kelucorrect
