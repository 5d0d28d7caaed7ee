/*
 * Adds the marks around the text as it is, escaping nothing inside.
 */
#include "base/quote.h"

namespace kelu::base {

std::string guillemets(std::string_view text) {
  std::string out = "« ";
  out += text;
  out += " »";
  return out;
}

}  // namespace kelu::base
