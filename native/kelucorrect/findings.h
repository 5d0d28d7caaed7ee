#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelucorrect/records.h"

namespace kelu::kelucorrect {

// Turns the checker's standard output into remarks placed in UTF-16 code units of `text`, the
// text that was checked. Nothing when the answer is unreadable: not one JSON array (with only
// spaces, tabs, CR and LF around it), or JSON that the reader refuses. Findings that cannot be
// placed are passed over; the others keep the answer's order.
std::optional<std::vector<CheckerRemark>> parse_checker_answer(std::string_view answer,
                                                               std::string_view text);

// Takes one string element of a "suggestions" array, in the array's order: it joins `kept`
// when it is not empty and `kept` holds fewer than `limit` entries. Elements of other types
// are simply never offered, so they do not count either.
void collect_nonempty_strings(std::string_view element, std::vector<std::string>& kept,
                              std::size_t limit);

}  // namespace kelu::kelucorrect
