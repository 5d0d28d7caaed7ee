#include "kelucorrect/run.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "kelucorrect/checker_process.h"
#include "kelucorrect/testing/test_support.h"

namespace kelu::kelucorrect {
namespace {

using namespace std::chrono_literals;
using testing::install_fake_checker;
using testing::TempDir;

using testing::Span;

std::vector<Span> spans(const CheckerRun& run) {
  return testing::spans(run.value());
}

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Short times so that the failure cases do not wait for the real limit.
RunLimits quick() {
  RunLimits limits;
  limits.time_limit = 400ms;
  limits.stream_grace = 200ms;
  return limits;
}

// For checkers that end by themselves: a loaded machine (or the sanitizer build) must not turn
// a normal answer into a time-out.
RunLimits roomy() {
  RunLimits limits;
  limits.time_limit = 15s;
  return limits;
}

// A process that has ended and been collected, or a zombie nobody owns any more: either way
// it no longer runs.
bool gone(pid_t pid) {
  std::string stat = testing::read_file("/proc/" + std::to_string(pid) + "/stat");
  auto close = stat.rfind(')');
  return stat.empty() || (close != std::string::npos && stat.substr(close + 2, 1) == "Z");
}

class CheckerRunTest : public ::testing::Test {
 protected:
  std::string fake(const std::string& scenario, const std::string& payload = "",
                   bool international = false) {
    return install_fake_checker(dir_, "kc" + std::to_string(++count_), scenario, payload,
                                international);
  }
  TempDir dir_;
  int count_ = 0;
};

TEST_F(CheckerRunTest, PassesTheArgumentsAndPlacesTheFindings) {
  // Emoji and a combining accent before the markers: the checker counts characters, the
  // answer counts UTF-16 code units.
  const std::string text = "😀 e\u0301 FAUTE 😀😀 FAUTE";
  for (bool international : {false, true}) {
    CheckerRun run = run_checker(fake("markers", "", international), text, international);
    ASSERT_TRUE(run.ok()) << run.error();
    EXPECT_EQ(spans(run), (std::vector<Span>{{6, 11}, {17, 22}}));
    ASSERT_EQ(run.value().size(), 2u);
    EXPECT_EQ(run.value()[0].message, "Mot « inconnu »\nà revoir");
    EXPECT_EQ(run.value()[0].suggestions, (std::vector<std::string>{"faute", "fête"}));
    EXPECT_EQ(run.value()[0].rule, "FR_FAUTE");
  }
  // The fake refuses a command line other than the one it expects.
  CheckerRun wrong = run_checker(fake("markers", "", true), text, false);
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error(),
            "réponse d'KeluCorrect illisible : fake_checker: arguments inattendus: [verifier] [-] "
            "[--json] [--sans-style]");
}

TEST_F(CheckerRunTest, TextsUpToTheSizeLimitAreChecked) {
  // 200,000 characters outside the Basic Multilingual Plane: 400,000 code units, all sent.
  std::string largest = repeat("😀", kMaxCheckedChars - 5) + "FAUTE";
  CheckerRun run = run_checker(fake("markers"), largest, false);
  ASSERT_TRUE(run.ok()) << run.error();
  EXPECT_EQ(spans(run), (std::vector<Span>{{399'990, 399'995}}));
  EXPECT_EQ(run.value().size(), 1u);

  // One character more: nothing is started, not even a program that does not exist.
  for (const std::string& text : {std::string(kMaxCheckedChars + 1, 'a'), largest + "!"}) {
    CheckerRun skipped = run_checker(dir_.file("absent"), text, false);
    EXPECT_TRUE(skipped.ok());
    EXPECT_TRUE(skipped.value().empty());
  }
}

TEST_F(CheckerRunTest, AnswersThatEndNormally) {
  const std::string findings = R"([{"start_char":0,"end_char":2,"message":"m"}])";
  struct Case {
    const char* scenario;
    std::string payload;
    std::string text;
    std::size_t remarks;
  } cases[] = {
      {"fixed", "[]\r\n", "", 0},           // empty text: empty input
      {"fixed", findings, "", 1},           // placed at the end of an empty text
      {"fixed-exit3", findings, "abc", 1},  // the exit status plays no part
      {"no-read", findings, std::string(kMaxCheckedChars, 'a'), 1},  // never reads its input
      {"answer-and-stderr", "avertissement", "abc", 0},  // error output with a readable answer
      {"stderr-flood", "", "abc", 0},                    // 8 MiB of error output, drained
  };
  for (const auto& c : cases) {
    CheckerRun run = run_checker(fake(c.scenario, c.payload), c.text, false, roomy());
    EXPECT_TRUE(run.ok()) << c.scenario << ": " << run.error();
    EXPECT_EQ(run.value().size(), c.remarks) << c.scenario;
  }
}

TEST_F(CheckerRunTest, UnreadableAnswersCarryTheErrorOutputExcerpt) {
  const std::string unreadable = "réponse d'KeluCorrect illisible";
  struct Case {
    const char* scenario;
    std::string stderr_bytes;
    std::string message;
  } cases[] = {
      {"stderr", "", unreadable},
      {"stderr", " \n\t mot \r\n", unreadable + " : mot"},
      {"stderr", "\u3000\u00a0 erreur « grave »\n ligne 2 \u2028",
       unreadable + " : erreur « grave »\n ligne 2"},
      {"stderr", repeat("é", 1000), unreadable + " : " + repeat("é", 300)},
      {"stderr", "  " + repeat("a", 299) + " b" + repeat("c", 50),
       unreadable + " : " + repeat("a", 299) + " "},
      {"stderr", " \n\u3000\t", unreadable},
      {"stderr", "erreur\xff", unreadable},
      {"stderr", "\xC3", unreadable},
      {"garbage", "détail", unreadable + " : détail"},
      {"fixed", "", unreadable},  // empty answer, no error output
  };
  for (const auto& c : cases) {
    CheckerRun run = run_checker(fake(c.scenario, c.stderr_bytes), "abc", false, roomy());
    ASSERT_FALSE(run.ok()) << c.scenario;
    EXPECT_EQ(run.error(), c.message);
  }
}

TEST_F(CheckerRunTest, ErrorOutputIsBoundedButCheckedToItsEnd) {
  RunLimits limits = roomy();
  limits.max_error_bytes = 15;
  // Blanks before the words do not use up the kept beginning.
  CheckerRun blanks =
      run_checker(fake("stderr", repeat(" \n\u3000", 20) + "mot grave"), "abc", false, limits);
  ASSERT_FALSE(blanks.ok());
  EXPECT_EQ(blanks.error(), "réponse d'KeluCorrect illisible : mot grave");
  // Only the beginning is kept, cut on a character boundary...
  CheckerRun kept = run_checker(fake("stderr", repeat("é", 40)), "abc", false, limits);
  ASSERT_FALSE(kept.ok());
  EXPECT_EQ(kept.error(), "réponse d'KeluCorrect illisible : " + repeat("é", 7));
  // ...but a bad byte far beyond it still makes the error output unusable.
  CheckerRun bad = run_checker(fake("stderr", repeat("a", 100) + "\xff"), "abc", false, limits);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "réponse d'KeluCorrect illisible");
}

TEST_F(CheckerRunTest, AnAnswerBeyondTheCapIsUnreadable) {
  RunLimits limits = quick();
  limits.time_limit = 10s;
  limits.max_answer_bytes = 1 << 20;
  CheckerRun run = run_checker(fake("stdout-flood"), "abc", false, limits);
  ASSERT_FALSE(run.ok());
  // Not the time-out: closing its output ended the checker.
  EXPECT_EQ(run.error(), "réponse d'KeluCorrect illisible");
}

TEST_F(CheckerRunTest, ProgramsThatCannotStart) {
  std::string text_file = dir_.file("notes.txt");
  testing::write_file(text_file, "pas un programme");
  std::string not_a_program = dir_.file("binaire");
  testing::write_file(not_a_program, std::string("\x01\x02\x03\x04garbage", 11));
  ::chmod(not_a_program.c_str(), 0755);
  std::filesystem::create_directory(dir_.file("dossier"));
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {dir_.file("absent"), "KeluCorrect introuvable (No such file or directory (os error 2))"},
      {text_file, "KeluCorrect introuvable (Permission denied (os error 13))"},
      {dir_.file("dossier"), "KeluCorrect introuvable (Permission denied (os error 13))"},
      {not_a_program, "KeluCorrect introuvable (Exec format error (os error 8))"},
  };
  for (const auto& c : cases) {
    CheckerRun run = run_checker(c.path, "abc", false);
    ASSERT_FALSE(run.ok()) << c.path;
    EXPECT_EQ(run.error(), c.message);
  }
}

// Runs the checker in a child of the test whose descriptor limit leaves room for only `free`
// more descriptors, and writes the run's message to standard error there.
[[noreturn]] void run_with_free_descriptors(int free, const std::string& cli) {
  std::vector<int> taken;
  for (int i = 0; i < free; ++i) taken.push_back(::dup(0));
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(*std::max_element(taken.begin(), taken.end()) + 1);
  for (int fd : taken) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  CheckerRun run = run_checker(cli, "abc", false);
  std::fprintf(stderr, "[%s]", (run.ok() ? std::string() : run.error()).c_str());
  std::_Exit(0);
}

TEST_F(CheckerRunTest, PipesThatCannotBeMade) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string cli = fake("fixed", "[]");
  // Room for one descriptor: no pipe for the input at all; for three: the input's pipe only.
  EXPECT_EXIT(run_with_free_descriptors(1, cli), ::testing::ExitedWithCode(0),
              "\\[entrée d'KeluCorrect indisponible\\]");
  EXPECT_EXIT(run_with_free_descriptors(3, cli), ::testing::ExitedWithCode(0),
              "\\[sortie d'KeluCorrect indisponible\\]");
}

TEST_F(CheckerRunTest, CheckersThatDoNotEndInTimeAreEnded) {
  for (const char* scenario : {"hang", "close-stdout-sleep"}) {
    auto started = std::chrono::steady_clock::now();
    CheckerRun run = run_checker(fake(scenario), "abc", false, quick());
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(run.ok()) << scenario;
    EXPECT_EQ(run.error(), "KeluCorrect n'a pas répondu à temps");
    EXPECT_GE(took, 400ms);
    EXPECT_TRUE(testing::child_processes().empty()) << scenario << ": not reaped";
  }
}

TEST_F(CheckerRunTest, ACheckerThatLeftItsProcessGroupIsStillEndedAtTheTimeLimit) {
  CheckerRun run = run_checker(fake("hang-outside-group"), "abc", false, quick());
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error(), "KeluCorrect n'a pas répondu à temps");
  EXPECT_TRUE(testing::child_processes().empty());
}

TEST_F(CheckerRunTest, AProcessTheCheckerStartedEndsWithItAtTheTimeLimit) {
  std::string pid_file = dir_.file("holder.pid");
  CheckerRun run = run_checker(fake("hang-with-holder", pid_file), "abc", false, quick());
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error(), "KeluCorrect n'a pas répondu à temps");
  pid_t holder = std::stoi(testing::read_file(pid_file));
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!gone(holder) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(gone(holder));
}

TEST_F(CheckerRunTest, StreamsHeldOpenAfterTheCheckerEndedDoNotHoldTheRun) {
  std::string pid_file = dir_.file("holder.pid");
  CheckerRun run = run_checker(fake("leave-holder", pid_file), "abc", false, roomy());
  pid_t holder = std::stoi(testing::read_file(pid_file));
  // The run came back while the holder still keeps the answer's stream open.
  EXPECT_FALSE(gone(holder));
  ::kill(holder, SIGKILL);  // not ours to wait for
  EXPECT_TRUE(run.ok()) << run.error();
}

TEST_F(CheckerRunTest, RunsSideBySideEachWithItsOwnChecker) {
  std::string checker = fake("markers");
  CheckerRun first, second;
  std::thread a([&] { first = run_checker(checker, "FAUTE", false); });
  std::thread b([&] { second = run_checker(checker, "ab FAUTE FAUTE", false); });
  a.join();
  b.join();
  EXPECT_EQ(spans(first), (std::vector<Span>{{0, 5}}));
  EXPECT_EQ(spans(second), (std::vector<Span>{{3, 8}, {9, 14}}));
}

// Plays the program's end while a run waits for a checker that never ends and has started a
// process of its own, in a child of the test since that end is for good. Writes what went
// wrong to standard error and ends with 1, or ends with 0.
[[noreturn]] void end_the_program_during_a_run(const std::string& checker,
                                               const std::string& pid_file,
                                               const std::string& later) {
  auto fail = [](const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::_Exit(1);
  };
  CheckerRun run;
  std::thread under_way([&] { run = run_checker(checker, "abc", false, roomy()); });
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (testing::read_file(pid_file).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  pid_t holder = std::atoi(testing::read_file(pid_file).c_str());
  if (holder <= 0) fail("the checker never started its process");
  const pid_t group = ::getpgid(holder);  // the checker leads it

  end_checker_runs();
  under_way.join();  // the run returns, its checker gone
  if (!run.ok() && run.error() == "KeluCorrect n'a pas répondu à temps")
    fail("the run waited for its limit");
  // What the checker started ends with it; the system collects it.
  deadline = std::chrono::steady_clock::now() + 5s;
  while (!testing::running_in_group(group).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  if (!testing::running_in_group(group).empty()) fail("a process of the checker's group survived");
  if (!testing::child_processes().empty()) fail("a checker was not reaped");

  // A run that starts its checker once the end has come ends it at once.
  CheckerRun after = run_checker(later, "abc", false, roomy());
  if (!after.ok() && after.error() == "KeluCorrect n'a pas répondu à temps")
    fail("a later run waited for its limit");
  if (!testing::child_processes().empty()) fail("the later checker was not reaped");
  std::_Exit(0);
}

TEST_F(CheckerRunTest, TheProgramsEndEndsTheRunsUnderWayWithTheirProcessGroups) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string pid_file = dir_.file("holder.pid");
  const std::string checker = fake("hang-with-holder", pid_file);
  const std::string later = fake("hang");
  EXPECT_EXIT(end_the_program_during_a_run(checker, pid_file, later), ::testing::ExitedWithCode(0),
              "");
}

// Keeps the editor's own limits: a checker that never ends is ended at the first check after
// 20 s and collected before the run returns.
TEST_F(CheckerRunTest, TheRealTimeLimitIsTwentySeconds) {
  auto started = std::chrono::steady_clock::now();
  CheckerRun run = run_checker(fake("hang"), "abc", false);
  auto took = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error(), "KeluCorrect n'a pas répondu à temps");
  EXPECT_GE(took, 20s);
  EXPECT_TRUE(testing::child_processes().empty());
}

}  // namespace
}  // namespace kelu::kelucorrect
