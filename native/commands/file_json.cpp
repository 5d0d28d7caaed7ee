#include "commands/file_json.h"

#include <string>
#include <utility>

namespace kelu::commands {

using textio::Eol;

std::optional<Eol> eol_from_json(const json::Json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& name = value.get_ref<const std::string&>();
  if (name == "lf") return Eol::lf;
  if (name == "crlf") return Eol::crlf;
  if (name == "cr") return Eol::cr;
  return std::nullopt;
}

json::Json to_json(Eol eol) {
  return std::string(textio::eol_name(eol));
}

json::Json to_json(const textio::FileStat& stat) {
  json::Json out = json::Json::object();
  out["exists"] = stat.exists;
  out["mtime"] = stat.mtime;
  out["size"] = stat.size;
  return out;
}

json::Json to_json(textio::ReadResult result) {
  json::Json out = json::Json::object();
  out["text"] = std::string(result.text.view());
  out["encoding"] = std::move(result.encoding);
  out["bom"] = result.bom;
  out["eol"] = to_json(result.eol);
  out["mixed_eol"] = result.mixed_eol;
  out["lossy"] = result.lossy;
  out["stat"] = to_json(result.stat);
  out["readonly"] = result.readonly;
  return out;
}

json::Json to_json(const textio::AppError& error) {
  json::Json out = json::Json::object();
  out["code"] = error.code;
  out["message"] = error.message;
  if (error.size) out["size"] = *error.size;
  if (error.ch) out["ch"] = *error.ch;
  if (error.line) out["line"] = *error.line;
  return out;
}

}  // namespace kelu::commands
