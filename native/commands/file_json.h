#pragma once

// The JSON forms of the text layer's records as the file commands answer and reject with them:
// compact, keys in a fixed order.

#include <optional>

#include "json/json.h"
#include "textio/records.h"

namespace kelu::commands {

// Reads only the exact strings "lf", "crlf", "cr".
std::optional<textio::Eol> eol_from_json(const json::Json& value);

json::Json to_json(textio::Eol eol);
json::Json to_json(const textio::FileStat& stat);
// Takes the result by value so that a big text is moved, not copied, into the JSON value.
json::Json to_json(textio::ReadResult result);
// The optional keys are left out when they hold nothing (never written as null).
json::Json to_json(const textio::AppError& error);

}  // namespace kelu::commands
