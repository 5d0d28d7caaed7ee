// Time of kelucorrect_check on a 200,000-character text with a checker that answers 5,000
// findings at once, against the same checker run alone from a shell pipe. The ratio shows what
// the bridge adds: starting the run, feeding and reading the pipes, placing the findings in
// UTF-16 code units and writing the answer.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "commands/checker_commands.h"
#include "commands/task.h"
#include "runtime/runtime.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 31;
constexpr std::size_t kFindings = 5000;

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// 200,000 characters of French prose with accents, guillemets, a few emoji and line feeds.
std::string make_text() {
  const char* words[] = {"le",   "château", "élève", "où",      "«",    "garçon", "»",
                         "naïf", "😀",       "été",   "fenêtre", "cœur", "FAUTE",  "\n"};
  std::string text;
  std::size_t chars = 0;
  for (std::size_t i = 0; chars < 200'000; ++i) {
    std::string word = std::string(words[i * 7 % 14]) + " ";
    std::size_t word_chars = 0;
    for (char c : word) word_chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (chars + word_chars > 200'000)
      word = std::string(200'000 - chars, 'x'), word_chars = word.size();
    text += word;
    chars += word_chars;
  }
  return text;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double shell_pipe_ms(const std::string& text_file, const std::string& checker) {
  std::string script = "cat \"$1\" | \"$2\" verifier - --json --sans-style | cat > /dev/null";
  std::vector<std::string> args = {"sh", "-c", script, "sh", text_file, checker};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A main loop of its own: the command's completion arrives here.
struct MainLoop {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::function<void()>> tasks;
  void run_one() {
    std::unique_lock lock(mutex);
    ready.wait(lock, [this] { return !tasks.empty(); });
    auto task = std::move(tasks.front());
    tasks.pop_front();
    lock.unlock();
    task();
  }
};

}  // namespace

int main() {
  auto dir =
      std::filesystem::temp_directory_path() / ("kelucorrect-bench-" + std::to_string(getpid()));
  std::string checker = dir / "kc";
  std::filesystem::create_directories(dir);
  std::filesystem::create_symlink(KELU_FAKE_CHECKER, checker);
  write_file(checker + ".scenario", "findings 0\n" + std::to_string(kFindings));
  write_file(dir / "Tarvine/kelucorrect.json",
             R"({"cli":")" + checker + R"(","products":{"kelutext":{"enabled":true}}})");
  setenv("APPDATA", dir.c_str(), 1);
  const std::string text = make_text();
  write_file(dir / "text.txt", text);

  MainLoop loop;
  kelu::runtime::Runtime runtime(2, [&](std::function<void()> task) {
    std::lock_guard lock(loop.mutex);
    loop.tasks.push_back(std::move(task));
    loop.ready.notify_one();
  });

  std::vector<double> pipe_ms, bridge_ms;
  std::size_t answer_bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    pipe_ms.push_back(shell_pipe_ms(dir / "text.txt", checker));
    auto start = Clock::now();
    // The command's own road: its job on the pool, its reply back on the main loop.
    kelu::commands::Reply reply;
    kelu::commands::run_task(
        runtime, [&text] { return kelu::commands::kelucorrect_check(text, false); },
        [](std::string failure) { return kelu::commands::rejection(failure); },
        [&](kelu::commands::Reply r) { reply = std::move(r); });
    loop.run_one();
    bridge_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!reply.ok) {
      std::fprintf(stderr, "check failed: %s\n", reply.json.c_str());
      return 1;
    }
    answer_bytes = reply.json.size();
  }
  std::filesystem::remove_all(dir);

  double baseline = median(pipe_ms), bridge = median(bridge_ms);
  double best_baseline = *std::min_element(pipe_ms.begin(), pipe_ms.end());
  double best_bridge = *std::min_element(bridge_ms.begin(), bridge_ms.end());
  std::printf(
      "kelucorrect_check, 200000 characters, %zu findings (%zu bytes of answer), %d rounds\n",
      kFindings, answer_bytes, kRounds);
  std::printf("  checker alone from a shell pipe: median %7.2f ms, best %7.2f ms\n", baseline,
              best_baseline);
  std::printf("  kelucorrect_check:               median %7.2f ms, best %7.2f ms\n", bridge,
              best_bridge);
  std::printf("  ratio: median %.2f, best %.2f (goal <= 1.30)\n", bridge / baseline,
              best_bridge / best_baseline);
  return 0;
}
