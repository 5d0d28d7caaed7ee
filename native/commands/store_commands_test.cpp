#include "commands/store_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/testing/fake_shell.h"
#include "store/json_file.h"
#include "store/prefs.h"
#include "testing/temp_dir.h"

namespace kelu::commands {
namespace {

namespace fs = std::filesystem;
using List = std::vector<std::string>;
using store::max_document_size;
using store::RecentChange;

List numbered(int count) {
  List paths;
  for (int i = 0; i < count; ++i) paths.push_back("/p" + std::to_string(i));
  return paths;
}

List with_front(std::string front, List rest, std::size_t keep) {
  rest.insert(rest.begin(), std::move(front));
  rest.resize(keep);
  return rest;
}

struct Case {
  const char* name;
  std::optional<std::string> stored;  // content of recent.json, compact; nothing: no file
  RecentChange change;
  List answer;
  bool changed;  // written and sent
};

// Stored lists are written compact, so any rewrite (always pretty) shows in the content.
std::string compact(const List& list) {
  return json::dump_compact(json::Json(list));
}

const Case cases[] = {
    {"already first", compact({"/a", "/b"}), {"/a", {}, false}, {"/a", "/b"}, false},
    {"moved to the front",
     compact({"/a", "/b", "/c"}),
     {"/c", {}, false},
     {"/c", "/a", "/b"},
     true},
    {"sixteenth dropped",
     compact(numbered(15)),
     {"/new", {}, false},
     with_front("/new", numbered(15), 15),
     true},
    {"twenty trimmed by a plain read", compact(numbered(20)), {}, numbered(15), true},
    {"remove absent", compact({"/a"}), {{}, "/z", false}, {"/a"}, false},
    {"remove every copy", compact({"/a", "/b", "/a"}), {{}, "/a", false}, {"/b"}, true},
    {"letter case matters", compact({"/A"}), {"/a", {}, false}, {"/a", "/A"}, true},
    {"bytes matter", compact({"/é"}), {"/e\xCC\x81", {}, false}, {"/e\xCC\x81", "/é"}, true},
    {"clear then add", compact({"/a", "/b"}), {"/c", {}, true}, {"/c"}, true},
    {"remove then add the same", compact({"/a", "/b"}), {"/b", "/b", false}, {"/b", "/a"}, true},
    {"empty path is a path", std::nullopt, {"", {}, false}, {""}, true},
    {"no file, plain read", std::nullopt, {}, {}, false},
    {"not an array, plain read", R"({"a":1})", {}, {}, false},
    {"not an array, add", R"({"a":1})", {"/a", {}, false}, {"/a"}, true},
    {"an element not a string", R"(["/a",1])", {}, {}, false},
    {"not JSON, clear", "[\"/a\"", {{}, {}, true}, {}, false},
};

// A data folder and three open windows: main, w1, w2.
class ThreeWindows : public ::testing::Test {
 protected:
  ThreeWindows() {
    for (const char* label : {"main", "w1", "w2"}) {
      shell::WindowSettings settings;
      settings.label = label;
      EXPECT_TRUE(shell_.build_window(settings).ok());
    }
  }

  test_support::TempDir folder_;
  shell::testing::FakeShell shell_;
};

class Recent : public ThreeWindows {
 protected:
  fs::path file() const { return folder_.path() / "recent.json"; }
  std::optional<std::string> content() const {
    if (!fs::exists(file())) return std::nullopt;
    std::ifstream in(file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(Recent, StepsInOrder) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file());
    if (c.stored) std::ofstream(file(), std::ios::binary) << *c.stored;
    std::size_t sent_before = shell_.emitted().size();

    EXPECT_EQ(recent_files(shell_, folder_.path(), c.change), c.answer);

    auto sent = shell_.emitted();
    if (c.changed) {
      EXPECT_EQ(content(), json::dump_pretty(json::Json(c.answer)));
      ASSERT_EQ(sent.size(), sent_before + 3);
      List labels;
      for (std::size_t i = sent_before; i < sent.size(); ++i) {
        labels.push_back(sent[i].label);
        EXPECT_EQ(sent[i].event, "recent");
        EXPECT_EQ(sent[i].payload, json::Json(c.answer));
      }
      EXPECT_EQ(labels, (List{"main", "w1", "w2"}));  // the caller's window too
    } else {
      EXPECT_EQ(content(), c.stored);
      EXPECT_EQ(sent.size(), sent_before);
    }
  }
}

TEST_F(Recent, FailedWriteStillAnswersAndTells) {
  fs::create_directory(file());  // unreadable as a list, and cannot be replaced
  EXPECT_EQ(recent_files(shell_, folder_.path(), {"/a", {}, false}), List{"/a"});
  EXPECT_EQ(shell_.emitted().size(), 3u);
  EXPECT_TRUE(fs::is_directory(file()));
  // The next call starts again from what is on disk.
  EXPECT_EQ(recent_files(shell_, folder_.path(), {}), List{});
}

TEST_F(Recent, AListTooBigToBeReadBackIsNotWrittenAndTheOldOneStays) {
  const std::string first(10'000'000, 'a');
  const std::string second(10'000'000, 'b');
  EXPECT_EQ(recent_files(shell_, folder_.path(), {first, {}, false}), List{first});
  EXPECT_EQ(recent_files(shell_, folder_.path(), {second, {}, false}), (List{second, first}));
  EXPECT_EQ(shell_.emitted().size(), 6u);  // both changes are told all the same
  EXPECT_EQ(recent_files(shell_, folder_.path(), {}), List{first});
}

class Prefs : public ThreeWindows {
 protected:
  fs::path file() const { return folder_.path() / "preferences.json"; }
  void store(const std::string& content) { std::ofstream(file(), std::ios::binary) << content; }
};

TEST_F(Prefs, SaveWritesSortedAndTellsEveryOtherWindow) {
  json::Json prefs = *json::parse(R"({"zoom":1,"theme":"dark","font":"é"})");
  EXPECT_TRUE(prefs_save(shell_, "w1", folder_.path(), prefs).ok());
  std::ifstream in(file(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "{\n  \"font\": \"é\",\n  \"theme\": \"dark\",\n  \"zoom\": 1\n}");
  auto sent = shell_.emitted();
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& event : sent) {
    EXPECT_NE(event.label, "w1");
    EXPECT_EQ(event.event, "prefs");
    EXPECT_EQ(json::dump_compact(event.payload), json::dump_compact(prefs));  // key order kept
  }
  EXPECT_EQ(sent[0].label + sent[1].label, "mainw2");
}

TEST_F(Prefs, FailedSaveKeepsTheFileAndTellsNoOne) {
  store("{\"theme\":\"dark\"}");
  fs::path blocked = folder_.path() / "blocked";
  fs::create_directories(blocked / "preferences.json");
  base::Status failed = prefs_save(shell_, "main", blocked, json::Json::object());
  EXPECT_EQ(failed.error, (blocked / "preferences.json").string() + " : c'est un dossier");
  EXPECT_TRUE(shell_.emitted().empty());
  EXPECT_EQ(store::load_prefs(folder_.path()), *json::parse(R"({"theme":"dark"})"));
}

TEST_F(Prefs, ASaveTooBigToBeReadBackIsRefusedAndTheOldOneStays) {
  store("{\"theme\":\"dark\"}");
  // The pretty form of a string is the string in quotes: this one is one byte over the limit.
  json::Json too_big = std::string(max_document_size - 1, 'a');
  EXPECT_EQ(prefs_save(shell_, "main", folder_.path(), too_big).error,
            file().string() + " : document trop volumineux (plus de 16 Mo)");
  EXPECT_TRUE(shell_.emitted().empty());
  EXPECT_EQ(store::load_prefs(folder_.path()), *json::parse(R"({"theme":"dark"})"));

  json::Json at_limit = std::string(max_document_size - 2, 'a');
  EXPECT_TRUE(prefs_save(shell_, "main", folder_.path(), at_limit).ok());
  EXPECT_EQ(store::load_prefs(folder_.path()), at_limit);
}

}  // namespace
}  // namespace kelu::commands
