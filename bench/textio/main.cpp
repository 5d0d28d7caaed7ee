// Reading and writing 50 MB text files against plain reads and writes of the same bytes.
// Usage: textio_bench [folder]   (default: a new folder under TMPDIR or /tmp, removed after)

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "encoding/detector/corpus.h"
#include "encoding/encoding.h"
#include "textio/line_endings.h"
#include "textio/read.h"
#include "textio/write.h"

namespace {

namespace fs = std::filesystem;
using namespace kelu;

constexpr std::size_t target_size = 50'000'000;
constexpr int rounds = 5;

// French prose with its accents; a counter keeps the lines from repeating exactly.
std::string french_text(std::string_view eol, std::size_t size = target_size) {
  const char* sentences[] = {
      "Le cœur de l'été à Québec : les fenêtres ouvertes, la rivière qui brille",
      "Où étiez-vous pendant que la neige tombait sur les érables du verger ?",
      "Ça fait déjà trois hivers que François répare ce vieux traîneau à chiens",
      "Une tâche ingrate, mais nécessaire ; l'équipe l'a menée à bien, enfin",
      "« Déjà ? » demanda Hélène en reposant sa tasse de thé à la bergamote",
  };
  std::string out;
  out.reserve(size + 200);
  for (std::size_t i = 0; out.size() < size; ++i) {
    out += sentences[i % 5];
    out += " (n° " + std::to_string(i) + ").";
    out += eol;
  }
  return out;
}

std::string utf16le(std::string_view utf8) {
  std::string out = "\xFF\xFE";
  for (std::size_t pos = 0; pos < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[pos]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (utf8[pos + k] & 0x3F);
    pos += length;
    out.push_back(static_cast<char>(cp & 0xFF));  // the text stays within the BMP
    out.push_back(static_cast<char>(cp >> 8));
  }
  return out;
}

void save(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

double seconds_of_one(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string plain_read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  ::fstat(fd, &st);
  std::string data(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t total = 0;
  while (total < data.size()) {
    ssize_t got = ::read(fd, data.data() + total, data.size() - total);
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return data;
}

void plain_replace(const std::string& path, std::string_view bytes) {
  std::string temporary = path + ".plain.tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  ::fsync(fd);
  ::close(fd);
  ::rename(temporary.c_str(), path.c_str());
}

// Peak resident memory of a child process that reads the file once, in bytes.
long peak_of_one_read(const std::string& path) {
  pid_t pid = ::fork();
  if (pid == 0) {
    auto result = textio::read_text_file(path, std::nullopt, false);
    ::_exit(result.ok() ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss * 1024L;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  bool remove_after = false;
  if (argc > 1) {
    folder = argv[1];
    fs::create_directories(folder);
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelu-textio-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    folder = pattern;
    remove_after = true;
  }

  struct Sample {
    const char* label;
    std::string path;
    double goal;
    std::optional<std::string> encoding;  // nothing: detect
  };
  std::vector<Sample> samples = {
      {"UTF-8 LF", folder + "/utf8-lf.txt", 3, std::nullopt},
      {"UTF-8 CRLF", folder + "/utf8-crlf.txt", 3, std::nullopt},
      {"windows-1252 CRLF (French)", folder + "/windows-1252.txt", 4, std::nullopt},
      {"UTF-16LE LF", folder + "/utf16le.txt", 4, std::nullopt},
      // The same file without the detector: what decoding alone costs.
      {"windows-1252, encoding given", folder + "/windows-1252.txt", 4, "windows-1252"},
  };
  std::string lf_text = french_text("\n");
  {
    std::string crlf_text = french_text("\r\n");
    save(samples[0].path, lf_text);
    save(samples[1].path, crlf_text);
    save(samples[2].path, encoding::encode(encoding::Encoding::windows_1252, crlf_text).bytes);
    // French text in UTF-16 takes about two bytes a character: half the characters.
    save(samples[3].path, utf16le(french_text("\n", target_size / 2)));
  }

  // Every figure is the best of several rounds; the rounds alternate between the baseline and
  // the text layer, so that a change in the machine's pace hits both alike.
  std::printf("%-28s %10s %12s %12s %8s %6s\n", "read", "size (MB)", "plain (ms)", "textio (ms)",
              "ratio", "goal");
  for (const auto& sample : samples) {
    double plain = 1e9;
    double ours = 1e9;
    std::string encoding;
    for (int i = 0; i < rounds; ++i) {
      plain = std::min(plain, seconds_of_one([&] { (void)plain_read(sample.path); }));
      ours = std::min(ours, seconds_of_one([&] {
                        auto result = textio::read_text_file(sample.path, sample.encoding, false);
                        if (result.ok()) encoding = result->encoding;
                      }));
    }
    std::printf("%-28s %10.1f %12.1f %12.1f %7.2fx %5.0fx  (%s)\n", sample.label,
                static_cast<double>(fs::file_size(sample.path)) / 1e6, plain * 1e3, ours * 1e3,
                ours / plain, sample.goal, encoding.c_str());
  }

  // Writing UTF-8 with CRLF: the same bytes written to a temporary file, flushed and renamed.
  std::string crlf_bytes;
  textio::append_with_eol(lf_text, textio::Eol::crlf, crlf_bytes);
  std::string target = folder + "/written.txt";
  double plain_write = 1e9;
  double our_write = 1e9;
  for (int i = 0; i < 2 * rounds; ++i) {
    plain_write = std::min(plain_write, seconds_of_one([&] { plain_replace(target, crlf_bytes); }));
    our_write = std::min(our_write, seconds_of_one([&] {
                           (void)textio::write_text_file(target, lf_text, "UTF-8", false,
                                                         textio::Eol::crlf);
                         }));
  }
  std::printf("\n%-28s %10.1f %12.1f %12.1f %7.2fx %5.1fx\n", "write UTF-8 CRLF",
              static_cast<double>(crlf_bytes.size()) / 1e6, plain_write * 1e3, our_write * 1e3,
              our_write / plain_write, 1.5);

  // What detection costs on natural prose: the kept text of the detector's corpus, read
  // with detection against the same read with the encoding given.
  struct Prose {
    const char* label;
    const char* language;
    encoding::Encoding encoding;
    std::size_t size;
  };
  const Prose proses[] = {
      {"windows-1252 French prose", "fr", encoding::Encoding::windows_1252, target_size},
      {"Shift_JIS Japanese prose", "ja", encoding::Encoding::shift_jis, target_size / 10},
      {"windows-1251 Russian prose", "ru", encoding::Encoding::windows_1251, target_size / 10},
  };
  std::printf("\n%-28s %10s %12s %12s %8s %6s\n", "read with detection", "size (MB)", "given (ms)",
              "detect (ms)", "ratio", "goal");
  for (const Prose& p : proses) {
    std::string path = folder + "/prose-" + p.language + ".txt";
    std::string bytes =
        kelu::encoding::detector::prose(KELU_DETECTOR_CORPUS, p.language, p.encoding, p.size);
    if (bytes.empty()) {
      std::printf("%-28s no corpus text\n", p.label);
      continue;
    }
    save(path, bytes);
    const std::string name(encoding::canonical_name(p.encoding));
    double given = 1e9;
    double detected = 1e9;
    std::string answer;
    for (int i = 0; i < rounds; ++i) {
      given =
          std::min(given, seconds_of_one([&] { (void)textio::read_text_file(path, name, false); }));
      detected = std::min(detected, seconds_of_one([&] {
                            auto result = textio::read_text_file(path, std::nullopt, false);
                            if (result.ok()) answer = result->encoding;
                          }));
    }
    std::printf("%-28s %10.1f %12.1f %12.1f %7.2fx %5.1fx  (%s)\n", p.label,
                static_cast<double>(bytes.size()) / 1e6, given * 1e3, detected * 1e3,
                detected / given, 1.5, answer.c_str());
  }

  // Free everything big before the child is forked, so that it starts small.
  std::string().swap(lf_text);
  std::string().swap(crlf_bytes);
  std::printf("\n%-28s %10s %12s %8s %6s\n", "peak memory of one read", "size (MB)", "peak (MB)",
              "ratio", "goal");
  for (const auto& sample : samples) {
    if (sample.encoding) continue;
    double size = static_cast<double>(fs::file_size(sample.path));
    double peak = static_cast<double>(peak_of_one_read(sample.path));
    std::printf("%-28s %10.1f %12.1f %7.2fx %s\n", sample.label, size / 1e6, peak / 1e6,
                peak / size, &sample == &samples[0] ? "   3x" : "");
  }

  if (remove_after) fs::remove_all(folder);
  return 0;
}
