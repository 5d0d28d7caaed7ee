// Shell benchmark: time from exec to the page's first paint and resident memory of the whole
// process tree, KeluText against a bare WebKitGTK window showing the same embedded page; and
// the wall time of a second launch that hands over against `kelutext --version`.
// Usage: shell_bench KELUTEXT BARE_WINDOW   (starts its own Xvfb)

#include <fcntl.h>
#include <gdk/gdk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Starts argv; own_group puts it in a process group of its own (stopped as a whole), quiet
// sends its standard output and error to /dev/null.
pid_t start(const std::vector<std::string>& argv, bool own_group, bool quiet = false) {
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (own_group) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (quiet) {
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &files, &attributes, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

void stop(pid_t pid) {
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The page has painted once its tab bar (light theme #e9e9e6, the row above the editor) spans
// the window's top.
bool page_visible(GdkWindow* root) {
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, 1000, 160);
  if (!shot) return false;
  const int channels = gdk_pixbuf_get_n_channels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  int bar = 0;
  for (int y = 0; y < 160 && bar < 300; y += 2) {
    for (int x = 0; x < 1000; x += 4) {
      const guchar* p = pixels + y * stride + x * channels;
      if (std::abs(p[0] - 0xe9) < 4 && std::abs(p[1] - 0xe9) < 4 && std::abs(p[2] - 0xe6) < 4)
        ++bar;
    }
  }
  g_object_unref(shot);
  return bar >= 300;
}

// Resident memory of pid and every descendant, in MiB.
double tree_rss_mib(pid_t root) {
  std::map<pid_t, pid_t> parent;
  std::map<pid_t, long> rss_kib;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    std::string line;
    pid_t pid = std::stoi(name);
    while (std::getline(status, line)) {
      if (line.starts_with("PPid:")) parent[pid] = std::stoi(line.substr(5));
      if (line.starts_with("VmRSS:")) rss_kib[pid] = std::stol(line.substr(6));
    }
  }
  long total = 0;
  for (const auto& [pid, kib] : rss_kib) {
    for (pid_t at = pid; at > 1; at = parent.count(at) ? parent[at] : 0) {
      if (at == root) {
        total += kib;
        break;
      }
    }
  }
  return total / 1024.0;
}

struct Window {
  double paint_s = -1;
  double rss_mib = 0;
};

Window measure_window(GdkWindow* root, const std::vector<std::string>& argv) {
  Window result;
  const auto started = Clock::now();
  const pid_t pid = start(argv, true);
  if (pid < 0) return result;
  while (seconds_since(started) < 20) {
    if (page_visible(root)) {
      result.paint_s = seconds_since(started);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  result.rss_mib = tree_rss_mib(pid);
  stop(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return result;
}

double run_to_end(const std::vector<std::string>& argv) {
  const auto started = Clock::now();
  const pid_t pid = start(argv, false, true);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds_since(started);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: shell_bench KELUTEXT BARE_WINDOW\n", stderr);
    return 2;
  }
  const std::string kelutext = fs::absolute(argv[1]);
  const std::string bare = fs::absolute(argv[2]);

  int fds[2];
  if (pipe(fds) != 0) return 1;
  const pid_t xvfb = start({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                            "1280x1024x24", "-nolisten", "tcp"},
                           true, true);
  close(fds[1]);
  char number[16] = {};
  if (read(fds[0], number, sizeof number - 1) <= 0) return 1;
  close(fds[0]);
  const std::string display = ":" + std::string(number, std::strcspn(number, "\n"));
  setenv("DISPLAY", display.c_str(), 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  const fs::path appdata =
      fs::temp_directory_path() / ("kelutext-bench-" + std::to_string(getpid()));
  setenv("APPDATA", appdata.c_str(), 1);
  gdk_init(&argc, &argv);
  GdkWindow* root = gdk_get_default_root_window();

  constexpr int kRuns = 5;
  std::vector<double> paint[2], rss[2];
  for (int run = 0; run < kRuns; ++run) {
    for (int which = 0; which < 2; ++which) {
      fs::remove_all(appdata);
      const Window w = measure_window(root, {which ? bare : kelutext});
      if (w.paint_s < 0) {
        std::fprintf(stderr, "shell_bench: %s never painted\n", which ? "bare window" : "kelutext");
        stop(xvfb);
        return 1;
      }
      paint[which].push_back(w.paint_s);
      rss[which].push_back(w.rss_mib);
    }
  }

  // Hand-over: a running instance, then later launches with a path against --version.
  fs::remove_all(appdata);
  const pid_t instance = start({kelutext}, true);
  const auto launched = Clock::now();
  while (!page_visible(root)) {
    if (seconds_since(launched) > 20) {
      std::fputs("shell_bench: kelutext never painted\n", stderr);
      stop(instance);
      stop(xvfb);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string file = (appdata / "notes.txt").string();
  std::ofstream(file) << "x";
  std::vector<double> hand_over, version;
  for (int run = 0; run < 10; ++run) {
    hand_over.push_back(run_to_end({kelutext, file}));
    version.push_back(run_to_end({kelutext, "--version"}));
  }
  stop(instance);
  stop(xvfb);
  fs::remove_all(appdata);

  const double paint_k = median(paint[0]), paint_b = median(paint[1]);
  const double rss_k = median(rss[0]), rss_b = median(rss[1]);
  const double hand_k = median(hand_over), version_k = median(version);
  std::printf(
      "exec to first paint: kelutext %.3f s, bare window %.3f s, ratio %.2f (goal <= 1.15)\n",
      paint_k, paint_b, paint_k / paint_b);
  std::printf("second launch handing over %.1f ms, --version %.1f ms, ratio %.2f (goal <= 3)\n",
              hand_k * 1000, version_k * 1000, hand_k / version_k);
  std::printf(
      "resident memory, process tree, one window: kelutext %.0f MiB, bare window %.0f MiB, "
      "ratio %.2f (goal <= 1.1)\n",
      rss_k, rss_b, rss_k / rss_b);
  return 0;
}
