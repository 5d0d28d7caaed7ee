#include "kelucorrect/findings.h"

#include <cstdint>

namespace kelu::kelucorrect {
namespace {

constexpr std::size_t kMaxSuggestions = 6;

// Entry i is the UTF-16 offset at which character i begins; the last entry is the text's
// UTF-16 length. One pass, and no growth: a text never has more characters than bytes.
std::vector<std::uint64_t> utf16_offsets(std::string_view text) {
  std::vector<std::uint64_t> offsets;
  offsets.reserve(text.size() + 1);
  std::uint64_t units = 0;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;
    offsets.push_back(units);
    units += byte >= 0xF0 ? 2 : 1;  // four-byte sequences are the characters from U+10000
  }
  offsets.push_back(units);
  return offsets;
}

const json::Json* member(const json::Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::uint64_t> unsigned_member(const json::Json& object, const char* key) {
  const json::Json* value = member(object, key);
  if (!value || !value->is_number_unsigned()) return std::nullopt;
  return value->get<std::uint64_t>();
}

std::string take_string_member(json::Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return std::move(it->get_ref<std::string&>());
}

}  // namespace

std::vector<std::string> collect_nonempty_strings(const json::Json& elements, std::size_t limit) {
  std::vector<std::string> kept;
  for (const auto& element : elements) {
    if (kept.size() >= limit) break;
    if (element.is_string() && !element.get_ref<const std::string&>().empty())
      kept.push_back(element.get<std::string>());
  }
  return kept;
}

std::optional<std::vector<CheckerRemark>> parse_checker_answer(std::string_view answer,
                                                               std::string_view text) {
  // The top-level array counts as the first of at most 127 levels.
  auto findings = json::parse(answer, json::ParseOptions{.max_depth = 127});
  if (!findings || !findings->is_array()) return std::nullopt;

  const std::vector<std::uint64_t> offsets = utf16_offsets(text);
  const std::uint64_t characters = offsets.size() - 1;
  const std::uint64_t length = offsets.back();
  auto place = [&](std::uint64_t index) { return index <= characters ? offsets[index] : length; };

  std::vector<CheckerRemark> remarks;
  for (auto& finding : *findings) {
    if (!finding.is_object()) continue;
    auto start = unsigned_member(finding, "start_char");
    if (!start) continue;
    auto end = unsigned_member(finding, "end_char");
    if (!end || *end <= *start) continue;
    CheckerRemark remark;
    remark.from = place(*start);
    remark.to = place(*end);
    if (const json::Json* suggestions = member(finding, "suggestions");
        suggestions && suggestions->is_array()) {
      remark.suggestions = collect_nonempty_strings(*suggestions, kMaxSuggestions);
    }
    remark.category = take_string_member(finding, "category");
    remark.severity = take_string_member(finding, "severity");
    remark.message = take_string_member(finding, "message");
    remark.rule = take_string_member(finding, "rule_id");
    remarks.push_back(std::move(remark));
  }
  return remarks;
}

}  // namespace kelu::kelucorrect
