#include "assets/inline_scripts.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kelu::assets {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Whether the attribute text of a start tag names a src attribute.
bool has_src(const std::string& attributes) {
  for (std::size_t at = attributes.find("src"); at != std::string::npos;
       at = attributes.find("src", at + 1)) {
    const bool starts = at == 0 || std::isspace(static_cast<unsigned char>(attributes[at - 1]));
    const std::size_t after = at + 3;
    const bool ends = after == attributes.size() || attributes[after] == '=' ||
                      std::isspace(static_cast<unsigned char>(attributes[after])) ||
                      attributes[after] == '/';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string_view> inline_scripts(std::string_view html) {
  const std::string folded = lower(html);
  std::vector<std::string_view> scripts;
  std::size_t at = 0;
  while ((at = folded.find("<script", at)) != std::string::npos) {
    const std::size_t name_end = at + 7;
    if (name_end < folded.size() && !std::isspace(static_cast<unsigned char>(folded[name_end])) &&
        folded[name_end] != '>') {
      at = name_end;  // <scripts> or similar: another element
      continue;
    }
    const std::size_t tag_end = folded.find('>', name_end);
    if (tag_end == std::string::npos) break;
    const std::size_t close = folded.find("</script", tag_end + 1);
    if (close == std::string::npos) break;
    if (!has_src(folded.substr(name_end, tag_end - name_end))) {
      scripts.push_back(html.substr(tag_end + 1, close - tag_end - 1));
    }
    at = close + 8;
  }
  return scripts;
}

}  // namespace kelu::assets
