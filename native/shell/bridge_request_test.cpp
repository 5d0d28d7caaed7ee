#include "shell/bridge_request.h"

#include <gtest/gtest.h>

namespace kelu::shell {
namespace {

TEST(BridgeRequest, ReadsNameAndArgumentsInTheirOrder) {
  auto request = read_request(R"({"cmd":"read_text","args":{"path":"/a","force":true}})");
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request->command, "read_text");
  EXPECT_EQ(json::dump_compact(request->args), R"({"path":"/a","force":true})");

  // Arguments that are not an object carry no key, as when there are none.
  for (const char* text : {R"({"cmd":"app_info"})", R"({"cmd":"app_info","args":null})",
                           R"({"cmd":"app_info","args":[1]})", R"({"cmd":"app_info","args":3})",
                           R"({"cmd":"app_info","args":"x"})"}) {
    request = read_request(text);
    ASSERT_TRUE(request.ok()) << text;
    EXPECT_EQ(request->args, json::Json::object()) << text;
  }
}

TEST(BridgeRequest, StringsSentApartAreNamedByKeyAndUpload) {
  auto request =
      read_request(R"({"cmd":"write_text","args":{"path":"/a","text":null},"bulk":{"text":7}})");
  ASSERT_TRUE(request.ok()) << request.error();
  ASSERT_EQ(request->bulk.size(), 1u);
  EXPECT_EQ(request->bulk[0].key, "text");
  EXPECT_EQ(request->bulk[0].upload, 7u);
  // A key the page left out of args may be sent apart as well.
  request = read_request(R"({"cmd":"write_text","args":{},"bulk":{"text":0}})");
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request->bulk.size(), 1u);
  // For a shell operation, which takes JSON alone, the strings go back at their keys.
  request->held.push_back({"text", base::SharedText(std::string("é\0b", 4))});
  put_held_in_args(*request);
  EXPECT_EQ(request->args, json::Json({{"text", std::string("é\0b", 4)}}));
  EXPECT_TRUE(request->held.empty());
}

TEST(BridgeRequest, JoinedJsonPutsTheTextBackInItsPlace) {
  const std::string text("\xEF\xBB\xBF a\0b \xF0\x9F\x98\x80 \"q\"\n", 18);
  EXPECT_EQ(joined_json({R"({"text":null,"encoding":"UTF-8","stat":{"size":1}})", "text", text}),
            page_text(json::Json{{"text", text}, {"encoding", "UTF-8"}, {"stat", {{"size", 1}}}}));
}

TEST(BridgeRequest, MalformedMessagesAreRejectedInFrench) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "un objet JSON est attendu"},
      {"[1]", "un objet JSON est attendu"},
      {R"({"args":{}})", "le nom de la commande manque"},
      {R"({"cmd":3})", "le nom de la commande manque"},
      {R"({"cmd":"x","bulk":[1]})", "les textes de « x » envoyés à part sont mal désignés"},
      {R"({"cmd":"x","bulk":{"text":-1}})", "les textes de « x » envoyés à part sont mal désignés"},
      {R"({"cmd":"x","bulk":{"text":"1"}})",
       "les textes de « x » envoyés à part sont mal désignés"},
      // A key cannot hold a string and be sent apart at once.
      {R"({"cmd":"x","args":{"text":"a"},"bulk":{"text":1}})",
       "les textes de « x » envoyés à part sont mal désignés"},
  };
  for (const auto& [text, detail] : cases) {
    auto request = read_request(text);
    ASSERT_FALSE(request.ok()) << text;
    EXPECT_NE(request.error().find(detail), std::string::npos)
        << text << " gave " << request.error();
  }
}

TEST(BridgeRequest, ALoneSurrogateInAnArgumentIsRefusedForItsKey) {
  auto refused = read_request(
      R"({"cmd":"write_text","args":{"path":"/a","text":"un\ud800deux","encoding":"UTF-8"}})");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(),
            "invalid args `text` for command `write_text`: le texte contient une moitié isolée de "
            "paire de substitution UTF-16 (\\ud800), qui n'est pas un caractère");
  // Anywhere else the message itself is unreadable.
  refused = read_request(R"({"cmd":"write_\udc00text","args":{}})");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "message du pont illisible : un objet JSON est attendu");
}

TEST(BridgeRequest, ShellOperationsCarryTheirPrefix) {
  EXPECT_EQ(shell_operation("shell:window.set_title"), "window.set_title");
  EXPECT_EQ(shell_operation("new_window"), std::nullopt);
  EXPECT_EQ(shell_operation("Shell:window.close"), std::nullopt);
  EXPECT_EQ(refused_operation("window.minimize", "w1"),
            "L'opération « window.minimize » n'est pas autorisée pour la fenêtre « w1 ».");
}

TEST(BridgeRequest, PageTextIsCompactAndAlwaysUtf8) {
  EXPECT_EQ(page_text(json::Json{{"b", 1}, {"a", "é"}}), R"({"b":1,"a":"é"})");
  EXPECT_EQ(page_text(json::Json("/tmp/a\xff.txt")), "\"/tmp/a\xEF\xBF\xBD.txt\"");
}

TEST(BridgeRequest, OnlyThePageOriginIsWithin) {
  EXPECT_TRUE(within_page_origin("app://localhost/"));
  EXPECT_TRUE(within_page_origin("app://localhost/index.html"));
  for (const char* uri : {"app://localhostx/", "app://evil/", "http://localhost/", "about:blank",
                          "file:///etc/passwd", "app://localhost"}) {
    EXPECT_FALSE(within_page_origin(uri)) << uri;
  }
}

}  // namespace
}  // namespace kelu::shell
