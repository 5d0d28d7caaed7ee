#include "kelucorrect/findings.h"

#include <cstdint>

#include "json/events.h"

namespace kelu::kelucorrect {
namespace {

constexpr std::size_t kMaxSuggestions = 6;
// The top-level array counts as the first of at most 127 levels.
constexpr std::size_t kMaxDepth = 127;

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

enum class Field { kOther, kStart, kEnd, kCategory, kSeverity, kMessage, kSuggestions, kRule };

Field field_named(std::string_view key) {
  if (key == "start_char") return Field::kStart;
  if (key == "end_char") return Field::kEnd;
  if (key == "category") return Field::kCategory;
  if (key == "severity") return Field::kSeverity;
  if (key == "message") return Field::kMessage;
  if (key == "suggestions") return Field::kSuggestions;
  if (key == "rule_id") return Field::kRule;
  return Field::kOther;
}

// Reads the answer as it is parsed, without a document of it: the answer of a large text can
// hold thousands of findings. Depth 1 is the answer's array, depth 2 a finding's members,
// depth 3 the elements of its "suggestions". A member given twice counts with its last value.
class AnswerReader final : public json::EventHandler {
 public:
  explicit AnswerReader(std::string_view text) : offsets_(utf16_offsets(text)) {}

  bool is_array() const { return top_is_array_; }
  std::vector<CheckerRemark>& remarks() { return remarks_; }

  void begin_object() override { open(false); }
  void begin_array() override { open(true); }
  void end_object() override { close(); }
  void end_array() override { close(); }

  void key(std::string_view key) override {
    if (in_members()) field_ = field_named(key);
  }
  void string_value(std::string_view text) override {
    if (depth_ == 3 && in_suggestions_) {
      collect_nonempty_strings(text, finding_.suggestions, kMaxSuggestions);
    } else if (in_members()) {
      if (std::string* member = text_member()) {
        member->assign(text);
      } else {
        other_value();
      }
    }
  }
  void unsigned_value(std::uint64_t value) override {
    if (!in_members()) return;
    if (field_ == Field::kStart) {
      start_ = value;
    } else if (field_ == Field::kEnd) {
      end_ = value;
    } else {
      other_value();
    }
  }
  void integer_value(std::int64_t) override { scalar(); }
  void float_value(double) override { scalar(); }
  void boolean_value(bool) override { scalar(); }
  void null_value() override { scalar(); }

 private:
  // The events at hand are the members of a finding (and not the elements of a nested array).
  bool in_members() const { return depth_ == 2 && in_finding_; }

  std::string* text_member() {
    switch (field_) {
      case Field::kCategory:
        return &finding_.category;
      case Field::kSeverity:
        return &finding_.severity;
      case Field::kMessage:
        return &finding_.message;
      case Field::kRule:
        return &finding_.rule;
      default:
        return nullptr;
    }
  }

  void scalar() {
    if (in_members()) other_value();
  }

  // The current member's value has a type that does not count: the member is as if absent.
  void other_value() {
    if (std::string* member = text_member()) member->clear();
    if (field_ == Field::kStart) start_.reset();
    if (field_ == Field::kEnd) end_.reset();
    if (field_ == Field::kSuggestions) finding_.suggestions.clear();
  }

  void open(bool array) {
    if (depth_ == 0) {
      top_is_array_ = array;
    } else if (depth_ == 1 && !array) {
      finding_ = CheckerRemark{};
      start_.reset();
      end_.reset();
      field_ = Field::kOther;
      in_finding_ = true;
    } else if (in_members()) {
      other_value();
      in_suggestions_ = array && field_ == Field::kSuggestions;
    }
    ++depth_;
  }

  void close() {
    --depth_;
    if (depth_ == 2) {
      in_suggestions_ = false;
    } else if (depth_ == 1 && in_finding_) {
      in_finding_ = false;
      finish_finding();
    }
  }

  // Kept only with start < end; positions past the text are placed at its end.
  void finish_finding() {
    if (!start_ || !end_ || *end_ <= *start_) return;
    const std::uint64_t characters = offsets_.size() - 1;
    auto place = [&](std::uint64_t index) {
      return index <= characters ? offsets_[index] : offsets_.back();
    };
    finding_.from = place(*start_);
    finding_.to = place(*end_);
    remarks_.push_back(std::move(finding_));
  }

  const std::vector<std::uint64_t> offsets_;
  std::vector<CheckerRemark> remarks_;
  bool top_is_array_ = false;
  std::size_t depth_ = 0;
  Field field_ = Field::kOther;
  bool in_finding_ = false;
  bool in_suggestions_ = false;
  CheckerRemark finding_;
  std::optional<std::uint64_t> start_;
  std::optional<std::uint64_t> end_;
};

}  // namespace

void collect_nonempty_strings(std::string_view element, std::vector<std::string>& kept,
                              std::size_t limit) {
  if (!element.empty() && kept.size() < limit) kept.emplace_back(element);
}

std::optional<std::vector<CheckerRemark>> parse_checker_answer(std::string_view answer,
                                                               std::string_view text) {
  AnswerReader reader(text);
  if (!json::read_events(answer, kMaxDepth, reader) || !reader.is_array()) return std::nullopt;
  return std::move(reader.remarks());
}

}  // namespace kelu::kelucorrect
