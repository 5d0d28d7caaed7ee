#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "shell/shell.h"

namespace kelu::shell {
namespace {

struct Answer {
  bool accepted;
  Json value;
};

TEST(Responder, OnlyTheFirstAnswerOfAllCopiesCounts) {
  std::vector<Answer> answers;
  {
    Responder first([&](bool accepted, std::string text) {
      answers.push_back({accepted, *json::parse(text)});
    });
    Responder copy = first;
    copy.resolve(Json(1));
    first.reject(Json("non"));
    copy.resolve(Json(2));
  }
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].accepted);
  EXPECT_EQ(answers[0].value, Json(1));
}

TEST(Responder, ARequestDroppedUnansweredIsRejected) {
  std::vector<Answer> answers;
  {
    Responder dropped([&](bool accepted, std::string text) {
      answers.push_back({accepted, *json::parse(text)});
    });
  }
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].accepted);
  EXPECT_EQ(answers[0].value, Json("la commande n'a donné aucune réponse"));
}

TEST(Responder, CopiesRacingOnThreadsAnswerOnce) {
  std::atomic<int> delivered{0};
  Responder responder([&](bool, std::string) { ++delivered; });
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([responder, i] { responder.resolve(Json(i)); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(delivered.load(), 1);
}

TEST(Responder, JsonTextMadeAlreadyReachesThePageAsItIs) {
  std::vector<std::pair<bool, std::string>> texts;
  auto record = [&](bool accepted, std::string text) { texts.emplace_back(accepted, text); };
  const std::string escaped = R"({"b":1,"a":"\u00e9"})";  // kept as it is, never re-written
  Responder(record).resolve_json(escaped);
  Responder(record).reject_json(R"({"kind":"io"})");
  Responder(record).resolve(Json{{"b", 1}, {"a", "é"}});
  const std::vector<std::pair<bool, std::string>> expected = {
      {true, escaped}, {false, R"({"kind":"io"})"}, {true, R"({"b":1,"a":"é"})"}};
  EXPECT_EQ(texts, expected);
}

TEST(Responder, ATextAnswerGoesApartOrIsJoinedBackWithoutACarrier) {
  std::vector<std::string> joined;
  std::vector<TextAnswer> apart;
  const TextAnswer answer{R"({"text":null,"n":1})", "text", base::SharedText(std::string("é\n"))};
  Responder([&](bool, std::string text) { joined.push_back(text); }).resolve_with_text(answer);
  Responder carrier([&](bool, std::string text) { joined.push_back(text); },
                    [&](TextAnswer a) { apart.push_back(std::move(a)); });
  carrier.resolve_with_text(answer);
  carrier.resolve(Json(2));  // answered already
  EXPECT_EQ(joined, std::vector<std::string>{R"({"text":"é\n","n":1})"});
  ASSERT_EQ(apart.size(), 1u);
  EXPECT_EQ(apart[0].json, answer.json);
  EXPECT_EQ(apart[0].text.view(), answer.text.view());
}

}  // namespace
}  // namespace kelu::shell
