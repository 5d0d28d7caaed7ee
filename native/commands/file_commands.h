#pragma once

// The file commands read_text, write_text and stat_files over the text layer: their blocking
// jobs, their answers in the JSON forms of the text records, and the rejection of a job that died.

#include <optional>
#include <string>
#include <vector>

#include "base/shared_text.h"
#include "commands/reply.h"
#include "json/json.h"
#include "textio/records.h"

namespace kelu::commands {

struct ReadTextArgs {
  std::string path;
  std::optional<std::string> encoding;  // nothing: detect
  bool force = false;
};

struct WriteTextArgs {
  std::string path;
  base::SharedText text;
  std::string encoding;
  bool bom = false;
  textio::Eol eol = textio::Eol::lf;
};

// read_text's blocking job: read_text_file's ReadResult as the answer, with its text kept apart
// (a big text is never escaped into JSON, and the bridge carries it as bytes), or its AppError as
// the rejection. The JSON is made here, on the pool.
Reply read_text_job(const ReadTextArgs& args);

// write_text's blocking job: write_text_file's new FileStat, or its AppError as the rejection.
Reply write_text_job(const WriteTextArgs& args);

// The rejection of a file command whose job died: the "io" AppError whose message is the
// runtime's description of the failure.
Reply file_job_failed(std::string description);

// stat_files: one FileStat per path, in order; an unreadable path gives exists false and never
// fails the others.
json::Json stat_files(const std::vector<std::string>& paths);

}  // namespace kelu::commands
