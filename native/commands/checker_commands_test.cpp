#include "commands/checker_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

#include "app/running_application.h"
#include "commands/dispatcher.h"
#include "kelucorrect/run.h"
#include "kelucorrect/testing/test_support.h"
#include "runtime/runtime.h"
#include "shell/testing/fake_shell.h"
#include "testing/main_loop.h"

namespace kelu::commands {
namespace {

using kelucorrect::kMaxCheckedChars;
using kelucorrect::testing::CheckerConfig;
using kelucorrect::testing::install_fake_checker;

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
  kelucorrect::testing::write_file(text_file, "pas un programme");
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

}  // namespace
}  // namespace kelu::commands
