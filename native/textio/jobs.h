#pragma once

// The blocking jobs behind the read_text and write_text commands: the file work runs on the
// runtime's pool, the answer comes back on the main thread as JSON text.

#include <functional>
#include <optional>
#include <string>

#include "runtime/runtime.h"
#include "textio/records.h"

namespace kelu::textio {

// A command's answer: the compact JSON of its value (ok) or of its AppError rejection. The text
// of a ReadResult is kept out of the JSON, whose "text" then holds null: a big text is never
// escaped into JSON, and the bridge carries it as bytes.
struct FileCommandAnswer {
  bool ok = false;
  std::string json;
  std::optional<std::string> text;
};
using FileCommandDone = std::function<void(FileCommandAnswer)>;

struct ReadTextArgs {
  std::string path;
  std::optional<std::string> encoding;  // nothing: detect
  bool force = false;
};

struct WriteTextArgs {
  std::string path;
  std::string text;
  std::string encoding;
  bool bom = false;
  Eol eol = Eol::lf;
};

// Runs read_text_file on the pool; done receives the ReadResult or the AppError. A failed job
// gives the "io" AppError whose message is the runtime's description of the failure.
void read_text_job(runtime::Runtime& runtime, ReadTextArgs args, FileCommandDone done);

// Runs write_text_file on the pool; done receives the new FileStat or the AppError, with the
// same rule for a failed job.
void write_text_job(runtime::Runtime& runtime, WriteTextArgs args, FileCommandDone done);

}  // namespace kelu::textio
