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

std::string install_fake_checker(const TempDir& dir, const std::string& name,
                                 const std::string& scenario, const std::string& payload,
                                 bool international) {
  std::string path = dir.file(name);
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
  return dir_.file("Tarvine/kelucorrect.json");
}

void CheckerConfig::write(const std::string& content) const {
  write_file(path(), content);
}

void CheckerConfig::enable(const std::string& cli) const {
  write(R"({"kelucorrect_version":"2.1","cli":")" + cli +
        R"(","products":{"kelutext":{"enabled":true}}})");
}

namespace {

struct ProcessEntry {
  pid_t pid;
  char state;
  pid_t parent;
  pid_t group;
};

// Every process the system lists, as /proc/PID/stat tells it.
std::vector<ProcessEntry> processes() {
  std::vector<ProcessEntry> out;
  DIR* proc = ::opendir("/proc");
  if (!proc) return out;
  while (dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    std::string stat = read_file("/proc/" + std::string(entry->d_name) + "/stat");
    // "pid (command) state ppid pgrp ...": the command may hold spaces and parentheses.
    auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = '?';
    long ppid = 0;
    long pgrp = 0;
    rest >> state >> ppid >> pgrp;
    out.push_back(
        {static_cast<pid_t>(pid), state, static_cast<pid_t>(ppid), static_cast<pid_t>(pgrp)});
  }
  ::closedir(proc);
  return out;
}

}  // namespace

std::vector<pid_t> child_processes() {
  std::vector<pid_t> children;
  for (const ProcessEntry& p : processes())
    if (p.parent == ::getpid()) children.push_back(p.pid);
  return children;
}

std::vector<pid_t> running_in_group(pid_t group) {
  std::vector<pid_t> members;
  for (const ProcessEntry& p : processes())
    if (p.group == group && p.state != 'Z') members.push_back(p.pid);
  return members;
}

}  // namespace kelu::kelucorrect::testing
