#include "assets/serve.h"

#include <brotli/decode.h>

#include "config/app_config.h"

namespace kelu::assets {

namespace {

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<std::string_view> request_path(std::string_view uri) {
  if (!uri.starts_with(config::embedded_origin)) return std::nullopt;
  uri.remove_prefix(config::embedded_origin.size());
  if (!uri.empty() && uri.front() != '/' && uri.front() != '?' && uri.front() != '#') {
    return std::nullopt;  // another host or a port: another origin
  }
  return uri.substr(0, uri.find_first_of("?#"));
}

std::string resolve_key(std::string_view path, const KeyExists& exists) {
  if (ends_with(path, "/")) path.remove_suffix(1);
  if (path.empty()) path = "index.html";
  std::string base = path.front() == '/' ? std::string() : std::string("/");
  base += path;
  for (const std::string& key :
       {base, base + ".html", base + "/index.html", std::string("/index.html")}) {
    if (exists ? exists(key) : find(key) != nullptr) return key;
  }
  return {};
}

std::string_view content_type(std::string_view key) {
  if (ends_with(key, ".html")) return "text/html";
  if (ends_with(key, ".css")) return "text/css";
  if (ends_with(key, ".js")) return "text/javascript";
  if (ends_with(key, ".svg")) return "image/svg+xml";
  return "application/octet-stream";
}

std::string html_policy(const Asset& page) {
  std::string policy(config::security_policy);
  policy += "; script-src 'self'";
  for (std::string_view hash : script_hashes()) (policy += ' ') += hash;
  for (std::string_view hash : page.inline_hashes) (policy += ' ') += hash;
  return policy;
}

std::optional<std::string> decompress(std::string_view brotli) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::string out;
  const auto* next_in = reinterpret_cast<const uint8_t*>(brotli.data());
  size_t available_in = brotli.size();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    uint8_t chunk[65536];
    uint8_t* next_out = chunk;
    size_t available_out = sizeof chunk;
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - available_out);
  }
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  return out;
}

std::optional<Response> serve(std::string_view path) {
  Response response;
  response.key = resolve_key(path);
  const Asset* asset = find(response.key);
  if (!asset) return std::nullopt;
  auto body = decompress(asset->brotli);
  if (!body) return std::nullopt;
  response.body = std::move(*body);
  response.content_type = content_type(response.key);
  if (ends_with(response.key, ".html")) response.policy = html_policy(*asset);
  return response;
}

}  // namespace kelu::assets
