#include "commands/file_commands.h"

#include <utility>
#include <variant>

#include "commands/file_json.h"
#include "encoding/encoding.h"
#include "textio/read.h"
#include "textio/stat.h"
#include "textio/write.h"

namespace kelu::commands {
namespace {

Reply file_rejection(const textio::AppError& error) {
  return {false, json::dump_compact(to_json(error)), {}};
}

}  // namespace

Reply read_text_job(const ReadTextArgs& args) {
  auto result = textio::read_text_file(args.path, args.encoding, args.force);
  if (!result.ok()) return file_rejection(result.error());
  textio::ReadResult read = std::move(result).value();
  std::string text = std::move(read.text);
  json::Json answer = to_json(std::move(read));
  answer["text"] = nullptr;  // the key keeps its place
  return {true, json::dump_compact(answer), std::move(text)};
}

Reply write_text_job(const WriteTextArgs& args) {
  auto result =
      textio::write_text_file(args.path, args.text.view(), args.encoding, args.bom, args.eol);
  if (!result.ok()) return file_rejection(result.error());
  return {true, json::dump_compact(to_json(result.value())), {}};
}

Reply file_job_failed(std::string description) {
  // The description quotes an exception's text, which need not be valid UTF-8.
  return file_rejection({.code = "io", .message = encoding::to_valid_utf8(description)});
}

json::Json stat_files(const std::vector<std::string>& paths) {
  json::Json stats = json::Json::array();
  for (const std::string& path : paths) stats.push_back(to_json(textio::stat_path(path)));
  return stats;
}

}  // namespace kelu::commands
