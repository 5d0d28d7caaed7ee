#include "commands/file_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "commands/task.h"
#include "testing/main_loop.h"
#include "testing/temp_dir.h"

namespace kelu::commands {
namespace {

using test_support::MainLoop;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;
using textio::Eol;

// Runs a file command's job on the pool as its task does; done gets the reply on the main loop.
void run(runtime::Runtime& runtime, Job job, const std::function<void(Reply)>& done) {
  run_task(runtime, std::move(job), file_job_failed, done);
}

TEST(FileJobs, AnswersAndRejectionsAsJsonTextWithTheReadTextApart) {
  MainLoop loop;
  runtime::Runtime runtime(2, loop.poster());
  TempDir dir;
  std::string path = dir.file("a.txt");
  write_file(path, "un\r\ndeux");
  std::vector<Reply> answers;
  auto collect = [&](Reply answer) { answers.push_back(std::move(answer)); };

  run(
      runtime,
      [&] {
        return read_text_job({path, std::nullopt, false});
      },
      collect);
  ASSERT_TRUE(loop.run_one());
  run(
      runtime,
      [&] {
        return read_text_job({dir.file("none"), "utf-8", false});
      },
      collect);
  ASSERT_TRUE(loop.run_one());
  run(
      runtime,
      [&] {
        return write_text_job({path, base::SharedText("trois\n"), "windows-1252", true, Eol::crlf});
      },
      collect);
  ASSERT_TRUE(loop.run_one());
  run(
      runtime,
      [&] {
        return write_text_job({path, base::SharedText("☃"), "latin1", false, Eol::lf});
      },
      collect);
  ASSERT_TRUE(loop.run_one());

  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_TRUE(answers[0].json.starts_with(
      R"({"text":null,"encoding":"UTF-8","bom":false,"eol":"crlf","mixed_eol":false,)"
      R"("lossy":false,"stat":{"exists":true,"mtime":)"))
      << answers[0].json;
  EXPECT_TRUE(answers[0].json.ends_with(R"(,"size":8},"readonly":false})")) << answers[0].json;
  EXPECT_EQ(answers[0].text, "un\ndeux");
  for (std::size_t i = 1; i < answers.size(); ++i) EXPECT_EQ(answers[i].text, std::nullopt);
  EXPECT_FALSE(answers[1].ok);
  EXPECT_EQ(answers[1].json, R"({"code":"notfound","message":"« )" + dir.file("none") +
                                 R"( » : fichier introuvable"})");
  EXPECT_TRUE(answers[2].ok);
  EXPECT_TRUE(answers[2].json.starts_with(R"({"exists":true,"mtime":)")) << answers[2].json;
  EXPECT_TRUE(answers[2].json.ends_with(R"(,"size":7})")) << answers[2].json;
  EXPECT_FALSE(answers[3].ok);
  EXPECT_EQ(answers[3].json,
            R"({"code":"unmappable","message":"Le caractère « ☃ » (ligne 1) n'existe pas dans )"
            R"(l'encodage latin1.","ch":"☃","line":1})");
  EXPECT_EQ(read_file(path), "trois\r\n");
}

TEST(FileJobs, AFailedJobIsAnIoErrorWithTheRuntimesDescription) {
  MainLoop loop;
  runtime::Runtime runtime(1, loop.poster());
  // A path that is not UTF-8 cannot come from a command, but it makes the job's JSON writer
  // throw: the one failure a job can meet.
  Reply answer;
  run(
      runtime,
      [] {
        return read_text_job({"/\xFF/none", std::nullopt, false});
      },
      [&](Reply a) { answer = std::move(a); });
  ASSERT_TRUE(loop.run_one());
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(
      answer.json,
      R"({"code":"io","message":"task 1 panicked with message \"[json.exception.type_error.316] )"
      R"(invalid UTF-8 byte at index 4: 0xFF\""})");
}

}  // namespace
}  // namespace kelu::commands
