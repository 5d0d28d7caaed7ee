// A writer killed at any moment of a save must leave the old file or the new one, whole.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "textio/test_files.h"
#include "textio/write.h"

namespace kelu::textio {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

std::string lines(std::string_view line, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + line.size());
  while (out.size() < bytes) out += line;
  return out;
}

pid_t start_save(const std::string& path, const std::string& text) {
  pid_t pid = ::fork();
  if (pid == 0) {
    auto result = write_text_file(path, text, "UTF-8", false, Eol::lf);
    ::_exit(result.ok() ? 0 : 1);
  }
  return pid;
}

// Everything in the folder but the target is a temporary file the killed writer left.
void remove_temporary_files(const std::string& folder, const std::string& target) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path() != target) std::filesystem::remove(entry.path());
  }
}

std::string accented_name(std::size_t bytes) {
  std::string name;
  while (name.size() + 2 + 4 <= bytes) name += "é";
  return name + std::string(bytes - name.size() - 4, 'e') + ".txt";
}

struct CrashCase {
  std::string name;
  std::size_t old_bytes;
  std::size_t new_bytes;
  int kills;  // kills that land during a save, each a chance to tear the file
  friend void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name.size() << "-byte name";
  }
};

class CrashDuringWrite : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashDuringWrite, TargetHoldsTheOldOrTheNewContentNeverAMix) {
  const CrashCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.file(c.name);
  // Different sizes, so that a torn or truncated file cannot pass for either.
  const std::string first = lines("ancien contenu du fichier\n", c.old_bytes);
  const std::string second = lines("nouveau texte, écrit à la place\n", c.new_bytes);
  write_file(path, first);

  // One undisturbed save tells how long a save lasts; kills then land anywhere within it.
  auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start_save(path, second), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto save_time = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(read_file(path), second);

  const auto seed = static_cast<unsigned>(std::random_device{}());
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> delay(
      0, std::chrono::duration_cast<std::chrono::microseconds>(save_time).count() * 13 / 10);
  bool holds_second = true;
  int killed = 0;
  // Some kills land after the save has ended; rounds go on until enough have landed before.
  for (int round = 0; killed < c.kills && round < 4 * c.kills; ++round) {
    pid_t pid = start_save(path, holds_second ? first : second);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    killed += WIFSIGNALED(status);  // the kill landed before the save had ended
    std::string content = read_file(path);
    ASSERT_TRUE(content == first || content == second)
        << "round " << round << " (seed " << seed << "): " << content.size() << " bytes";
    holds_second = content == second;
    remove_temporary_files(dir.path(), path);
  }
  RecordProperty("kills", killed);
}

// A name whose temporary name would pass the folder's 255-byte limit if written out whole.
INSTANTIATE_TEST_SUITE_P(Names, CrashDuringWrite,
                         ::testing::Values(CrashCase{"big.txt", 12 << 20, 16 << 20, 20},
                                           CrashCase{accented_name(244), 1 << 20, 3 << 19, 200}),
                         [](const auto& info) { return info.index == 0 ? "Short" : "Long"; });

}  // namespace
}  // namespace kelu::textio
