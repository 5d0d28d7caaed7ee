// A stand-in for the outside checker's command-line tool and desktop application, for tests
// and benchmarks. It reads what to do from the file "<its own path>.scenario", so each test
// links this program under a path of its own next to that file. The file's first line is
// "<scenario> <0|1>", the number saying whether "--international" is expected; the rest of the
// file is the scenario's payload.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string read_all(int fd) {
  std::string bytes;
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

[[noreturn]] void refuse(const std::string& why) {
  write_all(2, "fake_checker: " + why + "\n");
  std::_Exit(2);
}

[[noreturn]] void sleep_forever() {
  for (;;) ::pause();
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80                 ? 1
                    : b >= 0xC2 && b <= 0xDF ? 2
                    : b >= 0xE0 && b <= 0xEF ? 3
                    : b >= 0xF0 && b <= 0xF4 ? 4
                                             : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    auto b1 = static_cast<unsigned char>(n > 1 ? s[i + 1] : 0);
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) ||
        (b == 0xF4 && b1 > 0x8F))
      return false;
    i += n;
  }
  return true;
}

// The checker counts positions in Unicode scalar values.
std::vector<std::size_t> char_index_of_bytes(std::string_view text) {
  std::vector<std::size_t> index(text.size() + 1);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    index[i] = chars;
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
  }
  index[text.size()] = chars;
  return index;
}

std::string finding(std::size_t start, std::size_t end) {
  return "{\"start_char\":" + std::to_string(start) + ",\"end_char\":" + std::to_string(end) +
         ",\"category\":\"Spelling\",\"severity\":\"error\",\"message\":"
         "\"Mot « inconnu »\\nà revoir\",\"suggestions\":[\"faute\",\"\",\"fête\"],"
         "\"rule_id\":\"FR_FAUTE\"}";
}

// One finding for each occurrence of the word FAUTE.
std::string marker_findings(std::string_view text) {
  auto index = char_index_of_bytes(text);
  std::string answer = "[";
  for (std::size_t at = text.find("FAUTE"); at != std::string_view::npos;
       at = text.find("FAUTE", at + 5)) {
    if (answer.size() > 1) answer += ',';
    answer += finding(index[at], index[at] + 5);
  }
  return answer + "]\n";
}

// `count` findings spread evenly over the text, all written at once.
std::string spread_findings(std::string_view text, std::size_t count) {
  std::size_t chars = char_index_of_bytes(text).back();
  std::string answer = "[";
  answer.reserve(count * 220);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t start = chars * i / count;
    if (i > 0) answer += ',';
    answer += finding(start, start + 4);
  }
  return answer + "]\n";
}

void check_arguments(int argc, char** argv, bool international) {
  std::vector<std::string> expected = {"verifier", "-", "--json", "--sans-style"};
  if (international) expected.push_back("--international");
  std::vector<std::string> got(argv + 1, argv + argc);
  if (got != expected) {
    std::string listed;
    for (const auto& a : got) listed += " [" + a + "]";
    refuse("arguments inattendus:" + listed);
  }
}

// The desktop application: adds a line saying how it was started to the payload's file, then
// ends; each start adds its own line.
int run_app(int argc, const std::string& record_path) {
  struct stat in {
  }, null{};
  bool stdin_null = ::fstat(0, &in) == 0 && ::stat("/dev/null", &null) == 0 &&
                    S_ISCHR(in.st_mode) && in.st_rdev == null.st_rdev;
  std::string record =
      "argc=" + std::to_string(argc) + " stdin=" + (stdin_null ? "null" : "other") + "\n";
  int fd = ::open(record_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return 1;
  write_all(fd, record);
  ::close(fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string config_path = std::string(argv[0]) + ".scenario";
  int config = ::open(config_path.c_str(), O_RDONLY);
  if (config < 0) refuse("pas de scénario " + config_path);
  std::string file = read_all(config);
  ::close(config);
  std::size_t line_end = file.find('\n');
  std::string first = file.substr(0, line_end);
  std::string payload = line_end == std::string::npos ? "" : file.substr(line_end + 1);
  std::string scenario = first.substr(0, first.find(' '));
  bool international = first.ends_with(" 1");

  if (scenario == "app") return run_app(argc, payload);
  check_arguments(argc, argv, international);

  if (scenario == "no-read") {  // ends without reading its input
    write_all(1, payload);
    return 0;
  }
  if (scenario == "stdout-flood") {  // never stops writing its answer
    std::string junk(65536, 'x');
    for (;;) write_all(1, junk);
  }
  std::string text = read_all(0);
  if (!valid_utf8(text)) refuse("entrée non UTF-8");

  if (scenario == "fixed") {
    write_all(1, payload);
    return 0;
  }
  if (scenario == "fixed-exit3") {
    write_all(1, payload);
    return 3;
  }
  if (scenario == "markers") {
    write_all(1, marker_findings(text));
    return 0;
  }
  if (scenario == "findings") {
    write_all(1, spread_findings(text, std::strtoul(payload.c_str(), nullptr, 10)));
    return 0;
  }
  if (scenario == "stderr") {  // no answer, only error output
    write_all(2, payload);
    return 1;
  }
  if (scenario == "answer-and-stderr") {
    write_all(2, payload);
    write_all(1, "[]");
    return 0;
  }
  if (scenario == "garbage") {
    write_all(1, "ceci n'est pas du JSON");
    write_all(2, payload);
    return 0;
  }
  if (scenario == "stderr-flood") {  // far more error output than a pipe holds, then an answer
    std::string noise(65536, 'e');
    for (int i = 0; i < 128; ++i) write_all(2, noise);
    write_all(1, "[]");
    return 0;
  }
  if (scenario == "close-stdout-sleep") {
    ::close(1);
    sleep_forever();
  }
  if (scenario == "hang") sleep_forever();
  if (scenario == "hang-outside-group") {  // leaves the process group it was started in
    if (::setpgid(0, ::getpgid(::getppid())) != 0) refuse("setpgid");
    sleep_forever();
  }
  if (scenario == "leave-holder") {
    // Answers and ends, leaving behind a process of its own that keeps standard output open;
    // that process writes its number to the payload path and ends after a while.
    write_all(1, "[]");
    pid_t holder = ::fork();
    if (holder == 0) {
      ::sleep(60);
      std::_Exit(0);
    }
    std::string number = std::to_string(holder);
    int fd = ::open(payload.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    write_all(fd, number);
    ::close(fd);
    return 0;
  }
  if (scenario == "hang-with-holder") {  // like leave-holder, but the checker itself never ends
    pid_t holder = ::fork();
    if (holder == 0) sleep_forever();
    std::string number = std::to_string(holder);
    int fd = ::open(payload.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    write_all(fd, number);
    ::close(fd);
    sleep_forever();
  }
  refuse("scénario inconnu " + scenario);
}
