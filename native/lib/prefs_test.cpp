#include "lib/prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "lib/file_read.h"
#include "lib/test/fake_shell.h"
#include "lib/test/temp_folder.h"

namespace kelu::app {
namespace {

namespace fs = std::filesystem;

class Prefs : public ::testing::Test {
 protected:
  Prefs() {
    for (const char* label : {"main", "w1", "w2"}) {
      shell::WindowSettings settings;
      settings.label = label;
      shell_.build_window(settings);
    }
  }
  fs::path file() const { return folder_.path() / "preferences.json"; }
  void store(const std::string& content) { std::ofstream(file(), std::ios::binary) << content; }

  test_support::TempDir folder_;
  test_support::FakeShell shell_;
};

TEST_F(Prefs, LoadAnswersTheStoredValueOrAnEmptyObject) {
  EXPECT_EQ(prefs_load(folder_.path()), json::Json::object());
  struct Case {
    std::string content;
    const char* answer;
  } cases[] = {
      {"[1, \"a\"]\n", R"([1,"a"])"},
      {" {\"theme\":\"dark\"} \r\n\t", R"({"theme":"dark"})"},
      {"{\"theme\":\"dark\"} x", "{}"},
      {std::string("{\"theme\":\"dark\"}\0x", 18), "{}"},
      {"", "{}"},
      {"\"x\"", "\"x\""},
  };
  for (const auto& c : cases) {
    store(c.content);
    EXPECT_EQ(json::dump_compact(prefs_load(folder_.path())), c.answer) << c.content;
  }
}

TEST_F(Prefs, LoadNeverWaitsOnWhatIsNotAPlainSmallFile) {
  // A FIFO without a writer would block an ordinary open for ever.
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  EXPECT_EQ(prefs_load(folder_.path()), json::Json::object());
  fs::remove(file());
  fs::create_directory(file());
  EXPECT_EQ(prefs_load(folder_.path()), json::Json::object());
  fs::remove(file());
  // One byte over the limit counts as unreadable, even when it is valid JSON.
  std::string big = "\"" + std::string(max_document_size - 2, 'a') + "\"";
  store(big);
  EXPECT_TRUE(prefs_load(folder_.path()).is_string());  // exactly at the limit
  store(big + " ");
  EXPECT_EQ(prefs_load(folder_.path()), json::Json::object());
}

TEST_F(Prefs, SaveWritesSortedAndTellsEveryOtherWindow) {
  json::Json prefs = *json::parse(R"({"zoom":1,"theme":"dark","font":"é"})");
  EXPECT_EQ(prefs_save(shell_, "w1", folder_.path(), prefs), std::nullopt);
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
  auto failed = prefs_save(shell_, "main", blocked, json::Json::object());
  EXPECT_EQ(failed, (blocked / "preferences.json").string() + " : c'est un dossier");
  EXPECT_TRUE(shell_.emitted().empty());
  EXPECT_EQ(prefs_load(folder_.path()), *json::parse(R"({"theme":"dark"})"));
}

TEST_F(Prefs, ASaveTooBigToBeReadBackIsRefusedAndTheOldOneStays) {
  store("{\"theme\":\"dark\"}");
  // The pretty form of a string is the string in quotes: this one is one byte over the limit.
  json::Json too_big = std::string(max_document_size - 1, 'a');
  EXPECT_EQ(prefs_save(shell_, "main", folder_.path(), too_big),
            file().string() + " : document trop volumineux (plus de 16 Mo)");
  EXPECT_TRUE(shell_.emitted().empty());
  EXPECT_EQ(prefs_load(folder_.path()), *json::parse(R"({"theme":"dark"})"));

  json::Json at_limit = std::string(max_document_size - 2, 'a');
  EXPECT_EQ(prefs_save(shell_, "main", folder_.path(), at_limit), std::nullopt);
  EXPECT_EQ(prefs_load(folder_.path()), at_limit);
}

}  // namespace
}  // namespace kelu::app
