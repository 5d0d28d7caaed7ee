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
    Responder first([&](bool accepted, Json value) { answers.push_back({accepted, value}); });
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
    Responder dropped([&](bool accepted, Json value) { answers.push_back({accepted, value}); });
  }
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].accepted);
  EXPECT_EQ(answers[0].value, Json("la commande n'a donné aucune réponse"));
}

TEST(Responder, CopiesRacingOnThreadsAnswerOnce) {
  std::atomic<int> delivered{0};
  Responder responder([&](bool, Json) { ++delivered; });
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([responder, i] { responder.resolve(Json(i)); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(delivered.load(), 1);
}

}  // namespace
}  // namespace kelu::shell
