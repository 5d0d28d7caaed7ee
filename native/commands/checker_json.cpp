#include "commands/checker_json.h"

#include <string_view>

#include "base/json_string.h"
#include "json/json.h"

namespace kelu::commands {
namespace {

using kelucorrect::CheckerRemark;
using kelucorrect::CheckerStatus;

// Each value goes straight into the answer's buffer; no document of the whole answer is built.
void append_string(std::string_view text, std::string& out) {
  base::append_json_string(out, text);
}

void append_member(std::string_view key, std::string_view text, std::string& out) {
  out += ",\"";
  out += key;
  out += "\":";
  append_string(text, out);
}

const char* boolean(bool value) {
  return value ? "true" : "false";
}

}  // namespace

std::string write_checker_status(const CheckerStatus& status) {
  std::string out = "{\"installed\":";
  out += boolean(status.installed);
  out += ",\"enabled\":";
  out += boolean(status.enabled);
  out += ",\"version\":";
  if (status.version) {
    append_string(*status.version, out);
  } else {
    out += "null";
  }
  out += ",\"hasApp\":";
  out += boolean(status.has_app);
  out += '}';
  return out;
}

void write_remark_suggestions(const std::vector<std::string>& suggestions, std::string& out) {
  out += ",\"suggestions\":[";
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    if (i > 0) out += ',';
    append_string(suggestions[i], out);
  }
  out += ']';
}

void write_checker_remark(const CheckerRemark& remark, std::string& out) {
  out += "{\"from\":";
  out += std::to_string(remark.from);
  out += ",\"to\":";
  out += std::to_string(remark.to);
  append_member("category", remark.category, out);
  append_member("severity", remark.severity, out);
  append_member("message", remark.message, out);
  write_remark_suggestions(remark.suggestions, out);
  append_member("rule", remark.rule, out);
  out += '}';
}

std::string write_checker_remarks(const std::vector<CheckerRemark>& remarks) {
  // Room for the keys, numbers and texts, so that a long list is written without regrowing.
  std::size_t size = 2;
  for (const auto& remark : remarks) {
    size += 128 + remark.category.size() + remark.severity.size() + remark.message.size() +
            remark.rule.size();
    for (const auto& suggestion : remark.suggestions) size += 3 + suggestion.size();
  }
  std::string out;
  out.reserve(size);
  out += '[';
  for (std::size_t i = 0; i < remarks.size(); ++i) {
    if (i > 0) out += ',';
    write_checker_remark(remarks[i], out);
  }
  out += ']';
  return out;
}

}  // namespace kelu::commands
