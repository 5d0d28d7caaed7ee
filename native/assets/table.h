#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kelu::assets {

// One file of the page build as the executable carries it.
struct Asset {
  std::string_view key;                             // "/index.html", "/assets/index-….js"
  std::string_view brotli;                          // the whole file, one brotli stream
  std::span<const std::string_view> inline_hashes;  // HTML pages: hashes of inline scripts
};

// Every asset, sorted by key.
std::span<const Asset> table();

// "'sha256-…'" of every script asset, in ascending byte order.
std::span<const std::string_view> script_hashes();

// The asset stored under key (compared exactly), or nothing.
const Asset* find(std::string_view key);

}  // namespace kelu::assets
