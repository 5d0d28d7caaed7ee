#include "textio/jobs.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "encoding/unicode.h"
#include "textio/read.h"
#include "textio/write.h"

namespace kelu::textio {

namespace {

// The JSON text is made on the pool too: a big text is never serialised on the main thread.
template <class Value>
FileCommandAnswer to_answer(std::variant<Value, AppError> result) {
  if (auto* error = std::get_if<AppError>(&result))
    return {false, json::dump_compact(to_json(*error)), {}};
  Value value = std::get<Value>(std::move(result));
  if constexpr (std::is_same_v<Value, ReadResult>) {
    std::string text = std::move(value.text);
    json::Json answer = to_json(std::move(value));
    answer["text"] = nullptr;  // the key keeps its place
    return {true, json::dump_compact(answer), std::move(text)};
  } else {
    return {true, json::dump_compact(to_json(std::move(value))), {}};
  }
}

void spawn(runtime::Runtime& runtime, std::function<FileCommandAnswer()> job,
           FileCommandDone done) {
  runtime.spawn_blocking<FileCommandAnswer>(
      std::move(job), [done = std::move(done)](runtime::JobResult<FileCommandAnswer> result) {
        if (result.value) {
          done(std::move(*result.value));
        } else {
          // The description quotes an exception's text, which need not be valid UTF-8.
          AppError failed{"io", encoding::to_valid_utf8(result.failure), {}, {}, {}};
          done({false, json::dump_compact(to_json(failed)), {}});
        }
      });
}

}  // namespace

void read_text_job(runtime::Runtime& runtime, ReadTextArgs args, FileCommandDone done) {
  spawn(
      runtime,
      [args = std::move(args)] {
        return to_answer(read_text_file(args.path, args.encoding, args.force));
      },
      std::move(done));
}

void write_text_job(runtime::Runtime& runtime, WriteTextArgs args, FileCommandDone done) {
  // Shared, so that copies of the job never copy the text.
  auto shared = std::make_shared<const WriteTextArgs>(std::move(args));
  spawn(
      runtime,
      [shared] {
        return to_answer(write_text_file(shared->path, shared->text, shared->encoding, shared->bom,
                                         shared->eol));
      },
      std::move(done));
}

}  // namespace kelu::textio
