#pragma once

// The JSON forms of the checker bridge's records as the checker commands answer with them,
// written straight into the answer's text.

#include <string>
#include <vector>

#include "kelucorrect/records.h"

namespace kelu::commands {

// {"installed":…,"enabled":…,"version":…,"hasApp":…}, version null when absent.
std::string write_checker_status(const kelucorrect::CheckerStatus& status);

// Appends the remark's object, members from, to, category, severity, message, suggestions, rule.
void write_checker_remark(const kelucorrect::CheckerRemark& remark, std::string& out);

// Appends the member ,"suggestions":[…] of the remark object being written.
void write_remark_suggestions(const std::vector<std::string>& suggestions, std::string& out);

// The JSON array of the remarks in list order; "[]" for none.
std::string write_checker_remarks(const std::vector<kelucorrect::CheckerRemark>& remarks);

}  // namespace kelu::commands
