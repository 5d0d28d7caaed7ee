#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "assets/table.h"

namespace kelu::assets {

// What the page origin answers for one request path.
struct Response {
  std::string key;                // the asset that answers
  std::string body;               // its decompressed bytes
  std::string_view content_type;  // from the key's extension
  std::string policy;             // HTML only: the Content-Security-Policy header, else empty
};

// The path of a request for the page origin "app://localhost", whose root may come without
// its "/", with the query and fragment dropped; nothing for an address of any other origin.
std::optional<std::string_view> request_path(std::string_view uri);

// The key that answers a request path: the path with one trailing "/" dropped (empty means
// index.html), then the first that exists of path, path + ".html", path + "/index.html",
// "/index.html". Empty when none exists. exists defaults to the asset table.
using KeyExists = std::function<bool(std::string_view key)>;
std::string resolve_key(std::string_view path, const KeyExists& exists = {});

// "text/html", "text/css", "text/javascript", "image/svg+xml"; "application/octet-stream"
// for any other extension.
std::string_view content_type(std::string_view key);

// The configuration's policy with a script-src of 'self', the script hashes and the page's own
// inline-script hashes.
std::string html_policy(const Asset& page);

// The bytes of one brotli stream, or nothing when the stream is damaged.
std::optional<std::string> decompress(std::string_view brotli);

// The whole answer for a request path; nothing when no asset answers or it cannot be decoded.
std::optional<Response> serve(std::string_view path);

}  // namespace kelu::assets
