// Accuracy and time of the legacy-encoding guess on the detector corpus, beside the system's
// detector library fed the same files the way the program used to feed it.
// Usage: detector_bench [--misses]   (--misses lists every file either detector reads wrong:
// OURS when only ours, lib when only the library's, both when both)

#include <uchardet/uchardet.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/detector/corpus.h"
#include "encoding/encoding.h"

namespace {

using namespace kelu::encoding;

struct DetectorDeleter {
  void operator()(uchardet* d) const { uchardet_delete(d); }
};

// The library's answer as the program mapped it: its two names that are no WHATWG label, then
// the label table; Unicode, unknown and unusable answers become windows-1252.
Encoding library_guess(std::string_view bytes) {
  std::unique_ptr<uchardet, DetectorDeleter> d(uchardet_new());
  if (uchardet_handle_data(d.get(), bytes.data(), bytes.size()) != 0) return Encoding::windows_1252;
  uchardet_data_end(d.get());
  std::string_view name = uchardet_get_charset(d.get());
  std::optional<Encoding> e = name == "UHC"            ? Encoding::euc_kr
                              : name == "MAC-CYRILLIC" ? Encoding::x_mac_cyrillic
                                                       : get_encoding(name);
  if (!e || *e == Encoding::utf8 || *e == Encoding::utf16be || *e == Encoding::utf16le ||
      *e == Encoding::replacement || *e == Encoding::x_user_defined) {
    return Encoding::windows_1252;
  }
  return *e;
}

struct Tally {
  int files = 0;
  int ours = 0;
  int library = 0;
  int only_library = 0;  // files the library reads right and ours wrong
};

}  // namespace

int main(int argc, char** argv) {
  const bool misses = argc > 1 && std::string_view(argv[1]) == "--misses";
  detector::Corpus corpus = detector::make_corpus(KELU_DETECTOR_CORPUS);
  for (const std::string& language : corpus.missing) {
    std::printf("no text in %s\n", language.c_str());
  }
  std::map<std::string, Tally> by_cell;
  std::map<std::size_t, Tally> by_size;
  Tally all;
  double our_seconds = 0;
  double library_seconds = 0;
  for (const auto& file : corpus.files) {
    auto start = std::chrono::steady_clock::now();
    Encoding ours = guess_legacy(file.bytes);
    auto middle = std::chrono::steady_clock::now();
    Encoding library = library_guess(file.bytes);
    auto end = std::chrono::steady_clock::now();
    our_seconds += std::chrono::duration<double>(middle - start).count();
    library_seconds += std::chrono::duration<double>(end - middle).count();
    bool ours_right = detector::reads_alike(file, ours);
    bool library_right = detector::reads_alike(file, library);
    std::string cell = file.language + " " + std::string(canonical_name(file.encoding));
    for (Tally* t : {&by_cell[cell], &by_size[file.size], &all}) {
      ++t->files;
      t->ours += ours_right;
      t->library += library_right;
      t->only_library += library_right && !ours_right;
    }
    if (misses && !(ours_right && library_right)) {
      std::printf("%-5s %-26s %6zu B  ours %-14s library %s\n",
                  ours_right      ? "lib"
                  : library_right ? "OURS"
                                  : "both",
                  cell.c_str(), file.size, std::string(canonical_name(ours)).c_str(),
                  std::string(canonical_name(library)).c_str());
    }
  }
  std::printf("%-28s %6s %8s %8s %s\n", "language and encoding", "files", "ours", "library",
              "library only");
  for (const auto& [cell, t] : by_cell) {
    std::printf("%-28s %6d %8d %8d %d\n", cell.c_str(), t.files, t.ours, t.library, t.only_library);
  }
  std::printf("\n");
  for (const auto& [size, t] : by_size) {
    std::printf("%-28s %6d %8d %8d %d\n", (std::to_string(size) + " B").c_str(), t.files, t.ours,
                t.library, t.only_library);
  }
  std::printf(
      "\nscore: ours %d of %d (%.1f %%), library %d of %d (%.1f %%); %d read right by the "
      "library alone\n",
      all.ours, all.files, 100.0 * all.ours / all.files, all.library, all.files,
      100.0 * all.library / all.files, all.only_library);
  std::printf("time for the whole corpus: ours %.1f ms, library %.1f ms\n", our_seconds * 1e3,
              library_seconds * 1e3);
  return 0;
}
