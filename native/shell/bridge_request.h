#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "json/json.h"
#include "shell/shell.h"

namespace kelu::shell {

// The address every window's page is loaded from, with its final "/".
std::string_view page_origin();

// Whether a page address lies within the page origin; a bridge message from anything else
// is refused and the web view never navigates elsewhere.
bool within_page_origin(std::string_view uri);

// A string of more than this many UTF-8 bytes crosses between the page and the native side as
// bytes beside the JSON text (when the page's web process can take them); a smaller one stays
// inside it.
inline constexpr std::size_t kBulkThreshold = 64 * 1024;

// An argument whose string the page sent apart, as the upload numbered `upload`.
struct BulkArgument {
  std::string key;
  std::uint64_t upload;
};

// One message of a page: {"cmd": name, "args": object, "bulk": {key: upload, ...}}, sent as JSON
// text; "bulk" is there only when strings of args were sent apart (their keys then hold null).
struct BridgeRequest {
  std::string command;
  json::Json args;  // always an object: empty when the message has none, or not an object
  std::vector<BulkArgument> bulk;
  std::vector<HeldText> held;  // the strings of bulk once they have arrived, in its order
};

// The rejection of a request whose string of args[key] sent apart is not as it must be: what
// says how (a French phrase, as "n'est pas arrivé").
std::string held_text_error(std::string_view key, std::string_view what);

// Reads a message; on failure the French rejection text.
base::Expected<BridgeRequest> read_request(std::string_view text);

// Puts the strings sent apart back at their keys (copies of their bytes), for the shell
// operations, which take JSON alone.
void put_held_in_args(BridgeRequest& request);

// Commands named "shell:OPERATION" are shell operations, checked against the page grants; the
// operation name, or nothing for the program's own commands.
std::optional<std::string_view> shell_operation(std::string_view command);

// A value as the compact JSON text the page receives; text that is not valid UTF-8 (a file
// name from the system, say) has each ill-formed sequence replaced by U+FFFD.
std::string page_text(const json::Json& value);

// The whole answer as one JSON text: the text put back at its key, which keeps its place.
std::string joined_json(TextAnswer answer);

// The rejection of a shell operation that no grant covers for the window.
std::string refused_operation(std::string_view operation, std::string_view window);

}  // namespace kelu::shell
