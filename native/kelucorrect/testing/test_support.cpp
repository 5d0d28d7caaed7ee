#include "kelucorrect/testing/test_support.h"

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace kelu::kelucorrect::testing {

std::vector<Span> spans(const std::vector<CheckerRemark>& remarks) {
  std::vector<Span> out;
  for (const auto& remark : remarks) out.push_back({remark.from, remark.to});
  return out;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelucorrect-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string install_fake_checker(const TempDir& dir, const std::string& name,
                                 const std::string& scenario, const std::string& payload,
                                 bool international) {
  std::string path = dir / name;
  std::filesystem::create_symlink(KELU_FAKE_CHECKER, path);
  write_file(path + ".scenario", scenario + (international ? " 1" : " 0") + "\n" + payload);
  return path;
}

CheckerConfig::CheckerConfig() {
  if (const char* saved = std::getenv("APPDATA")) {
    had_ = true;
    saved_ = saved;
  }
  ::setenv("APPDATA", dir_.path().c_str(), 1);
}

CheckerConfig::~CheckerConfig() {
  if (had_) {
    ::setenv("APPDATA", saved_.c_str(), 1);
  } else {
    ::unsetenv("APPDATA");
  }
}

std::string CheckerConfig::path() const {
  return dir_ / "Tarvine/kelucorrect.json";
}

void CheckerConfig::write(const std::string& content) const {
  write_file(path(), content);
}

void CheckerConfig::enable(const std::string& cli) const {
  write(R"({"kelucorrect_version":"2.1","cli":")" + cli +
        R"(","products":{"kelutext":{"enabled":true}}})");
}

std::vector<pid_t> child_processes() {
  std::vector<pid_t> children;
  DIR* proc = ::opendir("/proc");
  if (!proc) return children;
  while (dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    std::string stat = read_file("/proc/" + std::string(entry->d_name) + "/stat");
    // "pid (command) state ppid ...": the command may hold spaces and parentheses.
    auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long ppid = 0;
    rest >> state >> ppid;
    if (ppid == ::getpid()) children.push_back(static_cast<pid_t>(pid));
  }
  ::closedir(proc);
  return children;
}

runtime::MainPoster MainLoop::poster() {
  return [this](std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    ready_.notify_one();
  };
}

bool MainLoop::run_one(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  if (!ready_.wait_for(lock, limit, [this] { return !tasks_.empty(); })) return false;
  auto task = std::move(tasks_.front());
  tasks_.pop_front();
  lock.unlock();
  task();
  return true;
}

namespace {

// After the last test: no checker, application or zombie may be left behind by this program.
// The application's background reaper gets a moment to collect a start that just ended.
class NoChildLeft : public ::testing::Environment {
 public:
  void TearDown() override {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!child_processes().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto left = child_processes();
    EXPECT_TRUE(left.empty()) << left.size() << " child process(es) left, first " << left[0];
  }
};

[[maybe_unused]] ::testing::Environment* const no_child_left =
    ::testing::AddGlobalTestEnvironment(new NoChildLeft);

}  // namespace

}  // namespace kelu::kelucorrect::testing
