#include "assets/serve.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "config/app_config.h"

namespace kelu::assets {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> dist_files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(KELU_DIST_DIR)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files["/" + entry.path().lexically_relative(KELU_DIST_DIR).generic_string()] = bytes.str();
  }
  return files;
}

std::string sha256_source(const std::string& bytes) {
  gchar* hex = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  guint8 digest[32];
  for (int i = 0; i < 32; ++i)
    digest[i] = static_cast<guint8>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
  g_free(hex);
  gchar* base64 = g_base64_encode(digest, sizeof digest);
  std::string source = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return source;
}

TEST(AssetTable, EveryEntryDecompressesToItsFileOfThePageBuild) {
  const auto files = dist_files();
  std::set<std::string> keys;
  for (const Asset& asset : table()) {
    keys.insert(std::string(asset.key));
    const auto file = files.find(std::string(asset.key));
    ASSERT_NE(file, files.end()) << asset.key;
    EXPECT_EQ(decompress(asset.brotli), file->second) << asset.key;
  }
  std::set<std::string> expected;
  for (const auto& [key, bytes] : files) expected.insert(key);
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(keys.count("/index.html") && keys.count("/kelutext.svg"));
}

TEST(AssetTable, LookupComparesKeysExactly) {
  EXPECT_NE(find("/index.html"), nullptr);
  for (const char* key : {"index.html", "/INDEX.html", "/index.html/", "/index.htm", ""}) {
    EXPECT_EQ(find(key), nullptr) << key;
  }
}

TEST(AssetTable, ScriptHashesAreTheSortedSha256OfEveryScript) {
  std::vector<std::string> expected;
  for (const auto& [key, bytes] : dist_files()) {
    if (key.ends_with(".js")) expected.push_back(sha256_source(bytes));
  }
  std::sort(expected.begin(), expected.end());
  ASSERT_FALSE(expected.empty());
  std::vector<std::string> hashes(script_hashes().begin(), script_hashes().end());
  EXPECT_EQ(hashes, expected);
  for (const auto& hash : hashes) EXPECT_EQ(hash.size(), 53u) << hash;
  EXPECT_TRUE(find("/index.html")->inline_hashes.empty());
}

TEST(Serving, RequestPathsResolveThroughTheFallbacks) {
  const std::set<std::string_view> keys = {"/index.html", "/about.html", "/docs/index.html",
                                           "/kelutext.svg", "/a.js"};
  const auto exists = [&](std::string_view key) { return keys.count(key) > 0; };
  const std::pair<const char*, const char*> cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/kelutext.svg", "/kelutext.svg"},
      {"/kelutext.svg/", "/kelutext.svg"},
      {"/about", "/about.html"},
      {"/about/", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/missing.js", "/index.html"},
      {"/A.js", "/index.html"},
      {"a.js", "/a.js"},
      {"//", "/index.html"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(resolve_key(path, exists), key) << path;
  EXPECT_EQ(resolve_key("/x", [](std::string_view) { return false; }), "");
}

TEST(Serving, OnlyThePageOriginHasRequestPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"app://localhost", ""},
      {"app://localhost/", "/"},
      {"app://localhost?x=1", ""},
      {"app://localhost/assets/a.js?v=2#top", "/assets/a.js"},
      {"app://localhost/kelutext.svg#logo", "/kelutext.svg"},
  };
  for (const auto& [uri, path] : cases) EXPECT_EQ(request_path(uri), path) << uri;
  for (const char* uri : {"app://localhostx/", "app://localhost.evil/", "app://localhost:8080/",
                          "app://other/", "http://localhost/", "app:/localhost/", ""}) {
    EXPECT_EQ(request_path(uri), std::nullopt) << uri;
  }
  // Both forms of the root answer the page.
  EXPECT_EQ(serve(*request_path("app://localhost"))->key, "/index.html");
  EXPECT_EQ(serve(*request_path("app://localhost/"))->key, "/index.html");
}

TEST(Serving, ContentTypeFollowsTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-x.css", "text/css"},
      {"/assets/a.js", "text/javascript"},
      {"/kelutext.svg", "image/svg+xml"},
      {"/data.bin", "application/octet-stream"},
      {"/a.JS", "application/octet-stream"},
  };
  for (const auto& [key, type] : cases) EXPECT_EQ(content_type(key), type) << key;
}

TEST(Serving, HtmlCarriesThePolicyWithTheSortedScriptHashes) {
  const auto page = serve("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->key, "/index.html");
  EXPECT_EQ(page->content_type, "text/html");
  std::string expected = std::string(config::security_policy) + "; script-src 'self'";
  for (std::string_view hash : script_hashes()) (expected += ' ') += hash;
  EXPECT_EQ(page->policy, expected);
  for (const char* directive : {"default-src 'self'", "img-src 'self' data: blob:",
                                "style-src 'self' 'unsafe-inline'", "connect-src "}) {
    EXPECT_NE(page->policy.find(directive), std::string::npos) << directive;
  }

  const auto logo = serve("/kelutext.svg");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->content_type, "image/svg+xml");
  EXPECT_EQ(logo->policy, "");
  EXPECT_EQ(logo->body, dist_files().at("/kelutext.svg"));

  const auto missing = serve("/assets/index-missing.js");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->key, "/index.html");
  EXPECT_EQ(missing->body, page->body);
}

TEST(Serving, DamagedStreamsDecodeToNothing) {
  const std::string good(find("/index.html")->brotli);
  EXPECT_FALSE(decompress(good.substr(0, good.size() / 2)));
  EXPECT_FALSE(decompress(good + "x"));
  EXPECT_FALSE(decompress(""));
}

}  // namespace
}  // namespace kelu::assets
