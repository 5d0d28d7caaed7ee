#pragma once

#include <string>
#include <string_view>

namespace kelu::base {

// Appends `text`, valid UTF-8, as a JSON string in the form the JSON writer's compact form
// takes: quotation marks and backslashes escaped, \b \f \n \r \t, other controls as \u00xx,
// all else as it is. For writers that stream a record straight into its text, and for texts
// quoted that way in a message.
void append_json_string(std::string& out, std::string_view text);

}  // namespace kelu::base
