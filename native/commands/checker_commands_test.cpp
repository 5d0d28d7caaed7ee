#include "commands/checker_commands.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "app/running_application.h"
#include "commands/checker_json.h"
#include "commands/dispatcher.h"
#include "kelucorrect/run.h"
#include "kelucorrect/status.h"
#include "kelucorrect/testing/test_support.h"
#include "runtime/runtime.h"
#include "shell/testing/fake_shell.h"
#include "testing/main_loop.h"

namespace kelu::commands {
namespace {

using kelucorrect::kMaxCheckedChars;
using kelucorrect::testing::CheckerConfig;
using kelucorrect::testing::install_fake_checker;
using kelucorrect::testing::TempDir;
using kelucorrect::testing::write_file;

constexpr const char* kNotEnabled = "KeluCorrect n'est pas activé pour KeluText";

// What the page receives: the remarks' JSON text, or the rejection's plain text.
struct CommandReply {
  bool accepted = false;
  std::string text;
};

class CheckCommand : public ::testing::Test {
 protected:
  // Sends the command through the dispatcher; done gets its one reply.
  void kelucorrect_check(const json::Json& args, std::function<void(CommandReply)> done) {
    invoke_handler(services_, shell_, {"main", "kelucorrect_check", args},
                   shell::Responder([done = std::move(done)](bool accepted, std::string text) {
                     done({accepted, accepted ? text : json::parse(text)->get<std::string>()});
                   }));
  }

  // Runs the command and returns its one reply, delivered through the main loop.
  CommandReply check(const json::Json& args) {
    std::optional<CommandReply> reply;
    std::thread::id delivered_on;
    kelucorrect_check(args, [&](CommandReply r) {
      reply = std::move(r);
      delivered_on = std::this_thread::get_id();
    });
    if (!reply) {
      EXPECT_TRUE(loop_.run_one());
    }
    EXPECT_TRUE(reply);
    EXPECT_EQ(delivered_on, std::this_thread::get_id());
    return reply.value_or(CommandReply{});
  }
  CommandReply check_text(const std::string& text) {
    return check(json::Json{{"text", text}, {"international", false}});
  }

  CheckerConfig config_;
  test_support::MainLoop loop_;
  runtime::Runtime runtime_{2, loop_.poster()};
  app::AppState state_{config_.dir().path()};
  app::RunningApplication app_{state_};
  Services services_{app_, runtime_};
  shell::testing::FakeShell shell_;
};

TEST_F(CheckCommand, RejectsArgumentsItCannotDecode) {
  struct Case {
    const char* args;
    const char* rejection;
  } cases[] = {
      {R"({})",
       "invalid args `text` for command `kelucorrect_check`: command kelucorrect_check missing "
       "required key text"},
      {R"({"text":null,"international":false})",
       "invalid args `text` for command `kelucorrect_check`: invalid type: null, expected a "
       "string"},
      {R"({"text":["a"],"international":1})",
       "invalid args `text` for command `kelucorrect_check`: invalid type: sequence, expected a "
       "string"},
      {R"({"text":"abc"})",
       "invalid args `international` for command `kelucorrect_check`: command kelucorrect_check "
       "missing required key international"},
      {R"({"text":"abc","international":null})",
       "invalid args `international` for command `kelucorrect_check`: invalid type: null, "
       "expected a boolean"},
      {R"({"text":"abc","international":1})",
       "invalid args `international` for command `kelucorrect_check`: invalid type: integer "
       "`1`, expected a boolean"},
      {R"({"text":"abc","international":"true"})",
       "invalid args `international` for command `kelucorrect_check`: invalid type: string "
       "\"true\", expected a boolean"},
      {R"([])",
       "invalid args `text` for command `kelucorrect_check`: command kelucorrect_check missing "
       "required key text"},
  };
  config_.enable(install_fake_checker(config_.dir(), "kc", "fixed", "[]"));
  for (const auto& c : cases) {
    CommandReply reply = check(*json::parse(c.args));
    EXPECT_FALSE(reply.accepted) << c.args;
    EXPECT_EQ(reply.text, c.rejection);
  }
}

TEST_F(CheckCommand, RefusesUnlessTheCheckerIsEnabledWithAProgram) {
  std::string cli = install_fake_checker(config_.dir(), "kc", "fixed", "[]");
  const std::string configs[] = {
      "",  // no configuration file at all
      R"({"cli":")" + cli + R"(","products":{"kelutext":{"enabled":false}}})",
      R"({"cli":")" + cli + R"("})",
      R"({"cli":")" + config_.dir().file("absent") +
          R"(","products":{"kelutext":{"enabled":true}}})",
      R"({"products":{"kelutext":{"enabled":true}}})",
  };
  for (const auto& content : configs) {
    if (!content.empty()) config_.write(content);
    CommandReply reply = check_text(std::string(kMaxCheckedChars + 1, 'a'));
    EXPECT_FALSE(reply.accepted) << content;
    EXPECT_EQ(reply.text, kNotEnabled) << content;
  }
}

TEST_F(CheckCommand, AnswersTheRemarksAsJson) {
  config_.enable(install_fake_checker(config_.dir(), "kc", "markers", "", true));
  CommandReply reply = check(json::Json{
      {"extra", {1, 2}}, {"international", true}, {"text", "😀 FAUTE"}, {"more", nullptr}});
  EXPECT_TRUE(reply.accepted) << reply.text;
  EXPECT_EQ(reply.text, R"([{"from":3,"to":8,"category":"Spelling","severity":"error",)"
                        R"("message":"Mot « inconnu »\nà revoir","suggestions":["faute","fête"],)"
                        R"("rule":"FR_FAUTE"}])");
}

TEST_F(CheckCommand, EmptyAndOversizedTexts) {
  // A checker that would fail if it ran: an oversized text starts nothing and answers [].
  config_.enable(install_fake_checker(config_.dir(), "kc", "stderr", "lancé"));
  EXPECT_EQ(check_text(std::string(kMaxCheckedChars + 1, 'a')).text, "[]");
  CommandReply empty = check_text("");
  EXPECT_FALSE(empty.accepted);
  EXPECT_EQ(empty.text, "réponse d'KeluCorrect illisible : lancé");
}

TEST_F(CheckCommand, PassesTheRunsMessageOnUnchanged) {
  std::string text_file = config_.dir().file("notes.txt");
  write_file(text_file, "pas un programme");
  config_.enable(text_file);
  CommandReply reply = check_text("abc");
  EXPECT_FALSE(reply.accepted);
  EXPECT_EQ(reply.text, "KeluCorrect introuvable (Permission denied (os error 13))");
}

TEST_F(CheckCommand, TwoCallsAtOnceEachGetTheirOwnAnswer) {
  config_.enable(install_fake_checker(config_.dir(), "kc", "markers"));
  std::vector<CommandReply> replies;
  kelucorrect_check(json::Json{{"text", "FAUTE"}, {"international", false}},
                    [&](CommandReply r) { replies.push_back(std::move(r)); });
  kelucorrect_check(json::Json{{"text", "ab FAUTE"}, {"international", false}},
                    [&](CommandReply r) { replies.push_back(std::move(r)); });
  ASSERT_TRUE(loop_.run_one());
  ASSERT_TRUE(loop_.run_one());
  ASSERT_EQ(replies.size(), 2u);
  std::vector<std::string> froms;
  for (const auto& r : replies) {
    EXPECT_TRUE(r.accepted) << r.text;
    froms.push_back(r.text.substr(0, r.text.find(',')));
  }
  std::sort(froms.begin(), froms.end());
  EXPECT_EQ(froms, (std::vector<std::string>{R"([{"from":0)", R"([{"from":3)"}));
}

// Paths named in the table below: $CLI an existing program, $DIR a folder, $MISSING nothing,
// $LINK a link to $CLI, $DANGLING a link to nothing, $FOLDERLINK a link to $DIR, $TEXT a plain
// file.
class StatusFromConfiguration : public ::testing::Test {
 protected:
  void SetUp() override {
    paths_ = {{"$CLI", install_fake_checker(dir_, "kc", "fixed", "[]")},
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
    return write_checker_status(kelucorrect::read_checker_status(config_.path()));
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
  EXPECT_EQ(kelucorrect::read_checker_status("/dev/zero").installed, false);
}

TEST_F(StatusFromConfiguration, ReadsTheFileAfreshOnEveryCall) {
  config_.write(R"({"kelucorrect_version":"1"})");
  EXPECT_EQ(kelucorrect_status().json,
            R"({"installed":true,"enabled":false,"version":"1","hasApp":false})");
  config_.write(expand(R"({"kelucorrect_version":"2","cli":"$CLI","app":"$DIR",)"
                       R"("products":{"kelutext":{"enabled":true}}})"));
  kelucorrect::CheckerStatus status =
      kelucorrect::read_checker_status(kelucorrect::checker_config_path());
  EXPECT_EQ(write_checker_status(status),
            R"({"installed":true,"enabled":true,"version":"2","hasApp":true})");
  EXPECT_EQ(status.cli_path, expand("$CLI"));
  EXPECT_EQ(status.app_path, expand("$DIR"));
  std::filesystem::remove(config_.path());
  EXPECT_EQ(kelucorrect_status().json, kAbsent);
}

}  // namespace
}  // namespace kelu::commands
