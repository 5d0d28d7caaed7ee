#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace kelu::app {
namespace {

using instance::Launch;

using Args = std::vector<std::string>;

TEST(CommandLine, VersionIsAskedAnywhereAndOnlyByItsExactSpellings) {
  struct Case {
    Args args;
    bool version;
  };
  const Case cases[] = {
      {{"-V"}, true},
      {{"--version"}, true},
      {{"a.txt", "--version"}, true},
      {{"--", "--version"}, true},
      {{"-v"}, false},
      {{"--Version"}, false},
      {{"-version"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asks_for_version(c.args), c.version) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, ArgumentGrammar) {
  const std::string cwd = "/nonexistent-kelu/cwd";
  struct Case {
    Args args;
    std::vector<std::string> files;
    bool new_window;
  };
  const Case cases[] = {
      {{"-n", "a.txt"}, {cwd + "/a.txt"}, true},
      {{"--new-window", "a.txt"}, {cwd + "/a.txt"}, true},
      {{"--", "-n"}, {cwd + "/-n"}, false},
      {{"a.txt", "--", "--", "b"}, {cwd + "/a.txt", cwd + "/--", cwd + "/b"}, false},
      {{"-x", "--foo", "a.txt"}, {cwd + "/a.txt"}, false},
      {{"--new-window=1", "-nV"}, {}, false},
      {{"-"}, {cwd + "/-"}, false},
      {{""}, {cwd}, false},
      {{"a", "a"}, {cwd + "/a", cwd + "/a"}, false},
      {{"/abs/b.txt", "-n"}, {"/abs/b.txt"}, true},
      {{}, {}, false},
  };
  for (const Case& c : cases) {
    Launch launch = parse_arguments(c.args, cwd);
    EXPECT_EQ(launch.files, c.files) << ::testing::PrintToString(c.args);
    EXPECT_EQ(launch.new_window, c.new_window) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, FileUrlsArePercentDecodedOtherArgumentsKeptAsTheyStand) {
  struct Case {
    std::string argument;
    std::string remainder;
  };
  const Case cases[] = {
      {"file://localhost/tmp/a%20b.txt", "/tmp/a b.txt"},
      {"file:///tmp/a%20b.txt", "/tmp/a b.txt"},
      {"file://localhostx", "x"},
      {"file://", ""},
      {"file://server/share/a", "server/share/a"},
      {"FILE:///a", "FILE:///a"},
      {"C:/a%20b.txt", "C:/a%20b.txt"},
      {"/plain/%41", "/plain/%41"},
  };
  for (const Case& c : cases) EXPECT_EQ(strip_file_url(c.argument), c.remainder) << c.argument;
}

TEST(CommandLine, PercentDecoding) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  const Case cases[] = {
      {"%41", "A"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"%%41", "%A"},
      {"%C3%A9", "\xC3\xA9"},
      {"%FF", "\xEF\xBF\xBD"},
      {"a%2", "a%2"},
      {"%", "%"},
      {"%e9t%C3%A9", "\xEF\xBF\xBDt\xC3\xA9"},
      {"%2f%2F", "//"},
  };
  for (const Case& c : cases) EXPECT_EQ(percent_decode(c.text), c.decoded) << c.text;
}

TEST(CommandLine, ExistingPathsBecomeCanonicalMissingOnesStayJoined) {
  test_support::TempDir folder;
  std::filesystem::path real = std::filesystem::canonical(folder.path());
  std::filesystem::create_directory(real / "sub");
  std::ofstream(real / "a.txt") << "x";
  std::filesystem::create_symlink(real / "a.txt", real / "link.txt");
  const std::string cwd = (real / "sub").string();

  EXPECT_EQ(convert_path_argument("../a.txt", cwd), (real / "a.txt").string());
  EXPECT_EQ(convert_path_argument((real / "sub/../a.txt").string(), cwd),
            (real / "a.txt").string());
  EXPECT_EQ(convert_path_argument("../link.txt", cwd), (real / "a.txt").string());
  EXPECT_EQ(convert_path_argument("file://" + (real / "sub/..%2Fa.txt").string(), cwd),
            (real / "a.txt").string());
  EXPECT_EQ(convert_path_argument("", cwd), cwd);
  EXPECT_EQ(convert_path_argument("../missing.txt", cwd), cwd + "/../missing.txt");
}

TEST(CommandLine, UnreadableCurrentFolderLeavesRelativePathsRelative) {
  EXPECT_EQ(convert_path_argument("nowhere-kelu/a.txt", ""), "nowhere-kelu/a.txt");
  EXPECT_EQ(convert_path_argument("/abs-kelu/a.txt", ""), "/abs-kelu/a.txt");
}

TEST(CommandLine, PathsThatAreNotUtf8GetReplacementCharacters) {
  EXPECT_EQ(convert_path_argument("/nonexistent-kelu/\xFF.txt", "/"),
            "/nonexistent-kelu/\xEF\xBF\xBD.txt");
}

}  // namespace
}  // namespace kelu::app
