#include "kelucorrect/status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "kelucorrect/testing/test_support.h"

namespace kelu::kelucorrect {
namespace {

using testing::CheckerConfig;
using testing::TempDir;
using testing::write_file;

// Sets or removes environment variables for one test and puts them back afterwards.
class Environment {
 public:
  ~Environment() {
    for (auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void set(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(CheckerConfigPath, FollowsAppDataThenTheHomeFolder) {
  struct Case {
    const char* appdata;
    const char* home;
    const char* userprofile;
    const char* path;
  } cases[] = {
      {"/home/u1/AppData/Roaming", "/home/h", nullptr,
       "/home/u1/AppData/Roaming/Tarvine/kelucorrect.json"},
      {"/home/u1/AppData/Roaming/", nullptr, nullptr,
       "/home/u1/AppData/Roaming/Tarvine/kelucorrect.json"},
      {nullptr, nullptr, "/home/u1", "/home/u1/AppData/Roaming/Tarvine/kelucorrect.json"},
      {nullptr, "/home/u1", "/ailleurs", "/home/u1/AppData/Roaming/Tarvine/kelucorrect.json"},
      {"", "/home/u1", nullptr, "Tarvine/kelucorrect.json"},
      {nullptr, "", "/home/u1", "AppData/Roaming/Tarvine/kelucorrect.json"},
      {nullptr, nullptr, nullptr, "AppData/Roaming/Tarvine/kelucorrect.json"},
  };
  for (const auto& c : cases) {
    Environment env;
    env.set("APPDATA", c.appdata);
    env.set("HOME", c.home);
    env.set("USERPROFILE", c.userprofile);
    EXPECT_EQ(checker_config_path(), c.path) << (c.appdata ? c.appdata : "(APPDATA unset)");
  }
}

// Paths named in the table below: $CLI an existing program, $DIR a folder, $MISSING nothing,
// $LINK a link to $CLI, $DANGLING a link to nothing, $FOLDERLINK a link to $DIR, $TEXT a plain
// file.
class StatusFromConfiguration : public ::testing::Test {
 protected:
  void SetUp() override {
    paths_ = {{"$CLI", testing::install_fake_checker(dir_, "kc", "fixed", "[]")},
              {"$DIR", dir_.file("dossier")},
              {"$MISSING", dir_.file("absent")},
              {"$LINK", dir_.file("lien")},
              {"$DANGLING", dir_.file("lien-casse")},
              {"$FOLDERLINK", dir_.file("lien-dossier")},
              {"$TEXT", dir_.file("notes.txt")}};
    std::filesystem::create_directory(dir_.file("dossier"));
    std::filesystem::create_symlink(dir_.file("kc"), dir_.file("lien"));
    std::filesystem::create_symlink(dir_.file("nulle-part"), dir_.file("lien-casse"));
    std::filesystem::create_symlink(dir_.file("dossier"), dir_.file("lien-dossier"));
    write_file(dir_.file("notes.txt"), "bonjour");
  }
  std::string expand(std::string text) const {
    for (const auto& [name, value] : paths_) {
      for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, name.size(), value);
    }
    return text;
  }
  std::string status_json() const {
    return write_checker_status(read_checker_status(config_.path()));
  }

  CheckerConfig config_;
  TempDir dir_;
  std::vector<std::pair<std::string, std::string>> paths_;
};

constexpr const char* kAbsent =
    R"({"installed":false,"enabled":false,"version":null,"hasApp":false})";
constexpr const char* kBare = R"({"installed":true,"enabled":false,"version":null,"hasApp":false})";
constexpr const char* kEnabled =
    R"({"installed":true,"enabled":true,"version":null,"hasApp":false})";

TEST_F(StatusFromConfiguration, ReadsWhatTheFileSays) {
  const std::string on = R"("products":{"kelutext":{"enabled":true}})";
  struct Case {
    std::string config;
    std::string json;
  } cases[] = {
      {"", kAbsent},
      {" \t\r\n", kAbsent},
      {"\xEF\xBB\xBF{}", kAbsent},
      {std::string("{\0}\0", 4), kAbsent},  // UTF-16
      {"{} {}", kAbsent},
      {"{}x", kAbsent},
      {"{\"v\":\"\xFF\"}", kAbsent},  // not UTF-8
      {"{\"v\":1e400}", kAbsent},
      {"{\"v\":\"a\tb\"}", kAbsent},  // unescaped control character
      {std::string(127, '[') + std::string(127, ']'), kBare},
      {std::string(128, '[') + std::string(128, ']'), kAbsent},
      {"null", kBare},
      {"42", kBare},
      {"\"texte\"", kBare},
      {"[{\"cli\":\"$CLI\"}]", kBare},
      {" {} \r\n", kBare},
      {R"({"kelucorrect_version":3})", kBare},
      {R"({"kelucorrect_version":""})",
       R"({"installed":true,"enabled":false,"version":"","hasApp":false})"},
      {R"({"kelucorrect_version":"2.1 \"β\" \\"})",
       R"({"installed":true,"enabled":false,"version":"2.1 \"β\" \\","hasApp":false})"},
      {R"({"cli":"$CLI",)" + on + "}", kEnabled},
      {R"({"cli":"$LINK",)" + on + "}", kEnabled},
      {R"({"cli":"$CLI","products":{"kelutext":{"enabled":false}}})", kBare},
      {R"({"cli":"$CLI","products":{"kelutext":{"enabled":"true"}}})", kBare},
      {R"({"cli":"$CLI","products":{"kelutext":{"enabled":1}}})", kBare},
      {R"({"cli":"$CLI","products":{"kelutext":{"enabled":null}}})", kBare},
      {R"({"cli":"$CLI","products":{"kelutext":true}})", kBare},
      {R"({"cli":"$CLI","products":{"kelutext":{"Enabled":true}}})", kBare},
      {R"({"CLI":"$CLI",)" + on + "}", kBare},
      {R"({"cli":"$DIR",)" + on + "}", kBare},
      {R"({"cli":"$FOLDERLINK",)" + on + "}", kBare},
      {R"({"cli":"$MISSING",)" + on + "}", kBare},
      {R"({"cli":"$DANGLING",)" + on + "}", kBare},
      {R"({"cli":"",)" + on + "}", kBare},
      // The system would see only the part before the NUL: another path than the one named.
      {R"({"cli":"$CLI\u0000x",)" + on + "}", kBare},
      {R"({"app":"$TEXT\u0000x"})", kBare},
      {R"({"cli":7,)" + on + "}", kBare},
      {"{" + on + "}", kBare},
      {R"({"cli":"$MISSING","cli":"$CLI",)" + on + "}", kEnabled},
      {R"({"cli":"$CLI","cli":"$MISSING",)" + on + "}", kBare},
      {R"({"app":"$TEXT"})", R"({"installed":true,"enabled":false,"version":null,"hasApp":true})"},
      {R"({"app":"$DIR"})", R"({"installed":true,"enabled":false,"version":null,"hasApp":true})"},
      {R"({"app":"$MISSING"})", kBare},
      {R"({"app":"$DANGLING"})", kBare},
      {R"({"app":"kc"})", kBare},
      {R"({"kelucorrect_version":"3.0","cli":"$CLI","app":"$CLI","autre":{"x":[1,2]},)" + on + "}",
       R"({"installed":true,"enabled":true,"version":"3.0","hasApp":true})"},
  };
  for (const auto& c : cases) {
    std::string content = expand(c.config);
    config_.write(content);
    EXPECT_EQ(status_json(), c.json) << content;
  }
}

TEST_F(StatusFromConfiguration, MissingFileOrFolderMeansNotInstalled) {
  EXPECT_EQ(status_json(), kAbsent);
  std::filesystem::create_directories(config_.path());
  EXPECT_EQ(status_json(), kAbsent);
}

TEST_F(StatusFromConfiguration, RelativeProgramPathsAreNotKept) {
  // Even when the editor's current folder holds the named programs, a relative path counts as
  // absent: the folder the editor was started from must not choose what runs.
  auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  config_.write(R"({"cli":"kc","app":"kc","products":{"kelutext":{"enabled":true}}})");
  std::string json = status_json();
  std::filesystem::current_path(here);
  EXPECT_EQ(json, kBare);
}

TEST_F(StatusFromConfiguration, AFifoOrAnOversizedFileIsNotRead) {
  std::filesystem::create_directories(std::filesystem::path(config_.path()).parent_path());
  ASSERT_EQ(::mkfifo(config_.path().c_str(), 0600), 0);
  EXPECT_EQ(status_json(), kAbsent);  // returns at once: nobody ever writes to that FIFO
  std::filesystem::remove(config_.path());

  std::string huge = "{\"x\":\"" + std::string(9 << 20, 'a') + "\"}";
  config_.write(huge);
  EXPECT_EQ(status_json(), kAbsent);
  EXPECT_EQ(read_checker_status("/dev/zero").installed, false);
}

TEST_F(StatusFromConfiguration, ReadsTheFileAfreshOnEveryCall) {
  config_.write(R"({"kelucorrect_version":"1"})");
  EXPECT_EQ(write_checker_status(read_checker_status(checker_config_path())),
            R"({"installed":true,"enabled":false,"version":"1","hasApp":false})");
  config_.write(expand(R"({"kelucorrect_version":"2","cli":"$CLI","app":"$DIR",)"
                       R"("products":{"kelutext":{"enabled":true}}})"));
  CheckerStatus status = read_checker_status(checker_config_path());
  EXPECT_EQ(write_checker_status(status),
            R"({"installed":true,"enabled":true,"version":"2","hasApp":true})");
  EXPECT_EQ(status.cli_path, expand("$CLI"));
  EXPECT_EQ(status.app_path, expand("$DIR"));
  std::filesystem::remove(config_.path());
  EXPECT_EQ(write_checker_status(read_checker_status(checker_config_path())), kAbsent);
}

}  // namespace
}  // namespace kelu::kelucorrect
