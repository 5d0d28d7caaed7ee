#include "store/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "store/json_file.h"
#include "testing/temp_dir.h"

namespace kelu::store {
namespace {

namespace fs = std::filesystem;

class Prefs : public ::testing::Test {
 protected:
  fs::path file() const { return folder_.path() / "preferences.json"; }
  void store(const std::string& content) { std::ofstream(file(), std::ios::binary) << content; }

  test_support::TempDir folder_;
};

TEST_F(Prefs, LoadAnswersTheStoredValueOrAnEmptyObject) {
  EXPECT_EQ(load_prefs(folder_.path()), json::Json::object());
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
    EXPECT_EQ(json::dump_compact(load_prefs(folder_.path())), c.answer) << c.content;
  }
}

TEST_F(Prefs, LoadNeverWaitsOnWhatIsNotAPlainSmallFile) {
  // A FIFO without a writer would block an ordinary open for ever.
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  EXPECT_EQ(load_prefs(folder_.path()), json::Json::object());
  fs::remove(file());
  fs::create_directory(file());
  EXPECT_EQ(load_prefs(folder_.path()), json::Json::object());
  fs::remove(file());
  // One byte over the limit counts as unreadable, even when it is valid JSON.
  std::string big = "\"" + std::string(max_document_size - 2, 'a') + "\"";
  store(big);
  EXPECT_TRUE(load_prefs(folder_.path()).is_string());  // exactly at the limit
  store(big + " ");
  EXPECT_EQ(load_prefs(folder_.path()), json::Json::object());
}

}  // namespace
}  // namespace kelu::store
