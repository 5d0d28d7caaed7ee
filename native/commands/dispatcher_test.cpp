#include "commands/dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

#include "app/running_application.h"
#include "app/windows.h"
#include "shell/testing/fake_shell.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace kelu::commands {
namespace {

namespace fs = std::filesystem;
using json::Json;
using shell::testing::FakeShell;

// The command table as the page relies on it: names, and keys in decoding order.
enum class Kind { String, Boolean, Strings, LineEnding, Any };
struct ExpectedKey {
  const char* name;
  Kind kind;
  bool optional = false;
};
struct ExpectedCommand {
  const char* name;
  std::vector<ExpectedKey> keys;
  const char* valid_args;  // "FILE" stands for the fixture file, "DIR" for the temporary folder
  bool accepted;
  const char* outcome;  // the compact answer or rejection; empty to check only acceptance
};

const ExpectedCommand table[] = {
    {"read_text",
     {{"path", Kind::String}, {"encoding", Kind::String, true}, {"force", Kind::Boolean, true}},
     R"({"path":"FILE","encoding":"windows-1252","force":false})",
     true,
     ""},
    {"write_text",
     {{"path", Kind::String},
      {"text", Kind::String},
      {"encoding", Kind::String},
      {"bom", Kind::Boolean},
      {"eol", Kind::LineEnding}},
     R"({"path":"DIR/written.txt","text":"a\nb","encoding":"UTF-8","bom":true,"eol":"crlf"})",
     true,
     ""},
    {"stat_files",
     {{"paths", Kind::Strings}},
     R"({"paths":["DIR/missing"]})",
     true,
     R"([{"exists":false,"mtime":0,"size":0}])"},
    {"prefs_load", {}, "{}", true, "{}"},
    {"prefs_save", {{"prefs", Kind::Any}}, R"({"prefs":{"theme":"dark"}})", true, "null"},
    {"recent_files",
     {{"add", Kind::String, true}, {"remove", Kind::String, true}, {"clear", Kind::Boolean, true}},
     R"({"add":"/b","remove":"/a","clear":false})",
     true,
     R"(["/b"])"},
    {"take_launches", {}, "{}", true, "[]"},
    {"new_window", {{"files", Kind::Strings}}, R"({"files":["/x"]})", true, "null"},
    {"open_in_writer",
     {{"path", Kind::String}},
     R"({"path":"FILE"})",
     false,
     R"("KeluOffice n'est pas installé.")"},
    {"app_info", {}, "{}", true, R"({"platform":"linux","version":"0.2.0-beta.2","writer":false})"},
    {"system_theme", {}, "{}", true, "null"},
    {"print_page", {}, "{}", true, "null"},
    {"kelucorrect_status",
     {},
     "{}",
     true,
     R"({"installed":false,"enabled":false,"version":null,"hasApp":false})"},
    {"kelucorrect_check",
     {{"text", Kind::String}, {"international", Kind::Boolean}},
     R"({"text":"Bonjour","international":true})",
     false,
     R"("KeluCorrect n'est pas activé pour KeluText")"},
    {"kelucorrect_open", {}, "{}", false, R"("KeluCorrect n'est pas installé")"},
};

struct Outcome {
  bool accepted = false;
  Json value;
};

// A data folder in a temporary folder, three open windows, and the real command handler.
class Dispatcher : public ::testing::Test {
 protected:
  Dispatcher()
      : appdata_("APPDATA", folder_.path().string()),
        office_("KELU_OFFICE_EXE", ""),
        state_(folder_.path() / "ca.tarvine.text"),
        app_(state_),
        handler_(command_handler(app_, shell_)) {
    for (int i = 0; i < 3; ++i)  // main, w1, w2
      EXPECT_TRUE(app::open_main_window(shell_, state_, {}).ok());
    std::ofstream(fixture(), std::ios::binary) << "un\r\ndeux";
  }

  std::string fixture() const { return (folder_.path() / "fixture.txt").string(); }

  Json args_from(std::string text) const {
    for (auto [mark, value] : {std::pair{"FILE", fixture()}, {"DIR", folder_.path().string()}})
      for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, std::string_view(mark).size(), value);
    return *json::parse(text);
  }

  Outcome call(const std::string& command, Json args, const std::string& window = "main",
               std::vector<shell::HeldText> held = {}) {
    auto answered = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> outcome = answered->get_future();
    handler_(shell_, {window, command, std::move(args), std::move(held)},
             shell::Responder([answered](bool accepted, std::string text) {
               answered->set_value({accepted, *json::parse(text)});
             }));
    if (outcome.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << command << " never answered";
      return {};
    }
    return outcome.get();
  }

  // Sends the request and answers at once; `done` gets the outcome when it comes.
  void start(const std::string& command, Json args, std::function<void(Outcome)> done) {
    handler_(shell_, {"main", command, std::move(args)},
             shell::Responder([done = std::move(done)](bool accepted, std::string text) {
               done({accepted, *json::parse(text)});
             }));
  }

  // A checker enabled for the editor whose command-line tool runs `script` (sh), and a
  // desktop application that does nothing.
  void install_checker(const std::string& script) {
    fs::path tools = folder_.path() / "tools";
    fs::create_directories(tools);
    std::ofstream(tools / "cli") << "#!/bin/sh\n" << script;
    std::ofstream(tools / "app") << "#!/bin/sh\n";
    for (const char* name : {"cli", "app"}) fs::permissions(tools / name, fs::perms::owner_all);
    Json config = {{"kelucorrect_version", "3.1"},
                   {"cli", (tools / "cli").string()},
                   {"app", (tools / "app").string()},
                   {"products", {{"kelutext", {{"enabled", true}}}}}};
    fs::create_directories(folder_.path() / "Tarvine");
    std::ofstream(folder_.path() / "Tarvine" / "kelucorrect.json") << json::dump_compact(config);
  }

  // What the shell was asked to do so far: nothing of a rejected request may show here.
  std::size_t shell_activity() {
    return shell_.emitted().size() + shell_.built().size() + shell_.requests().size();
  }

  test_support::TempDir folder_;
  test_support::ScopedEnv appdata_;
  test_support::ScopedEnv office_;
  app::AppState state_;
  app::RunningApplication app_;
  FakeShell shell_;
  CommandHandler handler_;
};

std::string missing(const ExpectedCommand& c, const ExpectedKey& k) {
  return std::string("invalid args `") + k.name + "` for command `" + c.name + "`: command " +
         c.name + " missing required key " + k.name;
}

// A value of the wrong JSON type for the key, and the decoder's wording for it.
std::pair<Json, std::string> wrong_type(const ExpectedKey& key) {
  switch (key.kind) {
    case Kind::String:
      return {1, "invalid type: integer `1`, expected a string"};
    case Kind::Boolean:
      return {"yes", "invalid type: string \"yes\", expected a boolean"};
    case Kind::Strings:
      return {"/a", "invalid type: string \"/a\", expected a sequence"};
    case Kind::LineEnding:
      return {1.5, "invalid type: floating point `1.5`, expected one of `lf`, `crlf`, `cr`"};
    case Kind::Any:
      break;
  }
  return {nullptr, ""};  // any value is of the right type
}

TEST_F(Dispatcher, EveryCommandDecodesItsKeysAsTheTableSays) {
  for (const ExpectedCommand& c : table) {
    SCOPED_TRACE(c.name);
    const Json valid = args_from(c.valid_args);

    Outcome done = call(c.name, valid);
    EXPECT_EQ(done.accepted, c.accepted) << json::dump_compact(done.value);
    if (*c.outcome) {
      EXPECT_EQ(json::dump_compact(done.value), c.outcome);
    }
    // Keys the command does not read are ignored.
    Json extra = valid;
    extra["unrelated"] = Json::array();
    EXPECT_EQ(call(c.name, extra).accepted, c.accepted);

    for (const ExpectedKey& key : c.keys) {
      SCOPED_TRACE(key.name);
      Json without = valid;
      without.erase(key.name);
      Json with_null = valid;
      with_null[key.name] = nullptr;
      if (key.optional) {
        EXPECT_EQ(call(c.name, without).accepted, c.accepted);
        EXPECT_EQ(call(c.name, with_null).accepted, c.accepted);
        continue;
      }
      std::size_t before = shell_activity();
      Outcome absent = call(c.name, without);
      EXPECT_FALSE(absent.accepted);
      EXPECT_EQ(absent.value, missing(c, key));
      auto [wrong, detail] = wrong_type(key);
      if (detail.empty()) continue;
      Json mistyped = valid;
      mistyped[key.name] = wrong;
      Outcome refused = call(c.name, mistyped);
      EXPECT_FALSE(refused.accepted);
      EXPECT_EQ(refused.value, std::string("invalid args `") + key.name + "` for command `" +
                                   c.name + "`: " + detail);
      EXPECT_EQ(shell_activity(), before);  // nothing of the command ran
    }
  }
}

TEST_F(Dispatcher, NamesMatchExactly) {
  for (const char* name : {"Read_text", "read_text ", "", "shell_open", "READ_TEXT"}) {
    Outcome done = call(name, *json::parse(R"({"path":"/x"})"));
    EXPECT_FALSE(done.accepted);
    EXPECT_EQ(done.value, std::string("Commande inconnue : « ") + name + " »");
  }
}

TEST_F(Dispatcher, FirstUndecodableKeyInTableOrderEndsTheRequest) {
  Outcome no_bom = call("write_text", args_from(R"({"path":"DIR/a","text":"","encoding":"UTF-8",
                                                    "eol":"lf"})"));
  EXPECT_EQ(no_bom.value,
            "invalid args `bom` for command `write_text`: command write_text missing required "
            "key bom");
  Outcome two_faults = call("write_text", *json::parse(R"({"eol":"CRLF","text":3})"));
  EXPECT_EQ(two_faults.value,
            "invalid args `path` for command `write_text`: command write_text missing required "
            "key path");
  Outcome bad_eol = call("write_text", args_from(R"({"path":"DIR/a","text":"","encoding":"UTF-8",
                                                     "bom":false,"eol":"CRLF"})"));
  EXPECT_EQ(bad_eol.value,
            "invalid args `eol` for command `write_text`: unknown variant `CRLF`, expected one "
            "of `lf`, `crlf`, `cr`");
  EXPECT_FALSE(fs::exists(folder_.path() / "a"));
  Outcome bad_element = call("stat_files", *json::parse(R"({"paths":["/a",2]})"));
  EXPECT_EQ(bad_element.value,
            "invalid args `paths` for command `stat_files`: invalid type: integer `2`, expected "
            "a string");
  Outcome not_an_object = call("recent_files", Json::array());
  EXPECT_TRUE(not_an_object.accepted);  // no key is required: the list is answered
  EXPECT_EQ(call("read_text", Json::array()).value,
            "invalid args `path` for command `read_text`: command read_text missing required "
            "key path");
}

TEST_F(Dispatcher, FileCommandsAnswerTheTextLayerRecords) {
  Outcome read = call("read_text", args_from(R"({"path":"FILE"})"));
  ASSERT_TRUE(read.accepted);
  EXPECT_EQ(read.value["text"], "un\ndeux");
  EXPECT_EQ(read.value["eol"], "crlf");
  EXPECT_EQ(read.value["stat"]["size"], 8);

  Outcome written =
      call("write_text", args_from(R"({"path":"DIR/out.txt","text":"é\nb","encoding":"latin1",
                                       "bom":true,"eol":"cr"})"));
  ASSERT_TRUE(written.accepted);
  std::ifstream in(folder_.path() / "out.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xE9\rb");
  Outcome stats =
      call("stat_files", args_from(R"({"paths":["DIR/out.txt","DIR/none","DIR/out.txt"]})"));
  ASSERT_EQ(stats.value.size(), 3u);
  EXPECT_EQ(stats.value[0], written.value);  // the same rule on both roads
  EXPECT_EQ(json::dump_compact(stats.value[1]), R"({"exists":false,"mtime":0,"size":0})");
  EXPECT_EQ(stats.value[2], written.value);
  EXPECT_EQ(call("stat_files", *json::parse(R"({"paths":[]})")).value, Json::array());

  // Failures are AppError objects.
  Outcome missing_file = call("read_text", args_from(R"({"path":"DIR/none"})"));
  EXPECT_FALSE(missing_file.accepted);
  EXPECT_EQ(missing_file.value["code"], "notfound");
  Outcome unknown = call("write_text", args_from(R"({"path":"DIR/x","text":"","encoding":"klingon",
                                                     "bom":false,"eol":"lf"})"));
  EXPECT_EQ(json::dump_compact(unknown.value),
            R"({"code":"encoding","message":"Encodage inconnu : klingon"})");
}

// Strings the page sent apart (their keys null in the JSON) reach the commands; they are checked
// to be UTF-8 wherever a command needs them to be, and write_text takes its text as it is.
TEST_F(Dispatcher, StringsSentApartAreCheckedWhereTheCommandNeedsIt) {
  const auto held = [](std::string key, std::string text) {
    return std::vector<shell::HeldText>{{std::move(key), base::SharedText(std::move(text))}};
  };
  const auto write = [&](std::string encoding, std::string text) {
    Json args = args_from(R"({"path":"DIR/out.txt","text":null,"bom":false,"eol":"lf"})");
    args["encoding"] = std::move(encoding);
    return call("write_text", std::move(args), "main", held("text", std::move(text)));
  };
  const auto written = [&] {
    std::ifstream in(folder_.path() / "out.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const std::string text : {"é\nb", "a\xFF\nb"}) {
    ASSERT_TRUE(write("UTF-8", text).accepted);
    EXPECT_EQ(written(), text);
  }
  Outcome latin = write("windows-1252", "a\nb\xFF");
  EXPECT_EQ(latin.value["code"], "unmappable");
  EXPECT_EQ(latin.value["line"], 2);
  EXPECT_EQ(written(), "a\xFF\nb");

  // A text key of any other command: checked before anything runs.
  Json add = *json::parse(R"({"add":null})");
  EXPECT_EQ(call("recent_files", add, "main", held("add", "/é")).value, Json::array({"/é"}));
  Outcome refused = call("recent_files", add, "main", held("add", "/\xC3"));
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.value,
            "message du pont illisible : le texte de « add » envoyé à part n'est pas de l'UTF-8");
  EXPECT_EQ(call("recent_files", Json::object()).value, Json::array({"/é"}));
  // A key of another type is decoded as if its string had stayed in the JSON.
  Outcome flag =
      call("recent_files", *json::parse(R"({"clear":null})"), "main", held("clear", "yes"));
  EXPECT_EQ(flag.value,
            "invalid args `clear` for command `recent_files`: invalid type: string \"yes\", "
            "expected a boolean");
}

TEST_F(Dispatcher, LaunchesAreTakenOncePerWindow) {
  state_.replace_launches("w1", {"/b", "/a"});
  EXPECT_EQ(call("take_launches", Json::object(), "main").value, Json::array());
  EXPECT_EQ(call("take_launches", Json::object(), "w1").value, Json::array({"/b", "/a"}));
  EXPECT_EQ(call("take_launches", Json::object(), "w1").value, Json::array());
}

TEST_F(Dispatcher, PreferencesAndRecentFilesReachTheirWindows) {
  Json prefs = *json::parse(R"({"zoom":1,"theme":"dark"})");
  ASSERT_TRUE(call("prefs_save", Json::object({{"prefs", prefs}}), "w2").accepted);
  EXPECT_EQ(json::dump_compact(call("prefs_load", Json::object(), "main").value),
            R"({"theme":"dark","zoom":1})");  // as stored: keys sorted
  ASSERT_EQ(shell_.emitted().size(), 2u);
  for (const auto& sent : shell_.emitted()) {
    EXPECT_NE(sent.label, "w2");
    EXPECT_EQ(sent.event, "prefs");
  }

  EXPECT_EQ(call("recent_files", *json::parse(R"({"add":"/a"})"), "w1").value, Json::array({"/a"}));
  EXPECT_EQ(shell_.emitted().size(), 5u);  // "recent" to all three, the caller included
  EXPECT_EQ(call("recent_files", *json::parse(R"({"add":1})")).value,
            "invalid args `add` for command `recent_files`: invalid type: integer `1`, expected "
            "a string");
  EXPECT_EQ(call("recent_files", Json::object()).value, Json::array({"/a"}));
}

TEST_F(Dispatcher, WindowsOpenAndPrintThroughTheShell) {
  ASSERT_TRUE(call("new_window", *json::parse(R"({"files":["/p"]})")).accepted);
  EXPECT_EQ(shell_.windows().back(), "w3");
  EXPECT_EQ(state_.take_launches("w3"), std::vector<std::string>{"/p"});
  shell_.fail_next_build("Construction refusée");
  EXPECT_EQ(call("new_window", *json::parse(R"({"files":[]})")).value, "Construction refusée");

  ASSERT_TRUE(call("print_page", Json::object(), "w2").accepted);
  EXPECT_EQ(shell_.requests().back(), "print w2");
  shell_.close_window("w2");
  Outcome refused = call("print_page", Json::object(), "w2");
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(refused.value, "no window w2");  // the shell's own text
}

TEST_F(Dispatcher, CheckerCommandsFollowTheCheckerConfiguration) {
  install_checker("cat >/dev/null\nprintf '[]'\n");
  EXPECT_EQ(json::dump_compact(call("kelucorrect_status", Json::object()).value),
            R"({"installed":true,"enabled":true,"version":"3.1","hasApp":true})");
  Outcome checked = call("kelucorrect_check", *json::parse(R"({"text":"Bonjour",
                                                              "international":false})"));
  EXPECT_TRUE(checked.accepted);
  EXPECT_EQ(checked.value, Json::array());
  Outcome opened = call("kelucorrect_open", Json::object());
  EXPECT_TRUE(opened.accepted);
  EXPECT_EQ(opened.value, nullptr);
}

TEST_F(Dispatcher, ASaveIsAnsweredWhileSixteenSlowChecksHoldTheirThreads) {
  const fs::path started = folder_.path() / "started";
  const fs::path release = folder_.path() / "release";
  fs::create_directory(started);
  install_checker("touch '" + started.string() + "'/$$\ncat >/dev/null\nwhile [ ! -e '" +
                  release.string() + "' ]; do sleep 0.05; done\nprintf '[]'\n");
  std::mutex lock;
  std::condition_variable answered;
  std::vector<std::string> order;  // the commands, in the order their answers came
  auto record = [&](std::string name) {
    return [&, name](Outcome outcome) {
      EXPECT_TRUE(outcome.accepted) << name << ": " << json::dump_compact(outcome.value);
      std::lock_guard held(lock);
      order.push_back(name);
      answered.notify_all();
    };
  };
  auto wait_for_answers = [&](std::size_t count) {
    std::unique_lock held(lock);
    return answered.wait_for(held, std::chrono::seconds(30), [&] { return order.size() >= count; });
  };
  for (int i = 0; i < 16; ++i)
    start("kelucorrect_check", Json{{"text", "Bonjour"}, {"international", false}},
          record("kelucorrect_check"));
  // All sixteen checkers run, each waiting for the release.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::distance(fs::directory_iterator(started), {}) < 16 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(std::distance(fs::directory_iterator(started), {}), 16);

  start("write_text",
        args_from(R"({"path":"DIR/saved.txt","text":"a","encoding":"UTF-8","bom":false,
                      "eol":"lf"})"),
        record("write_text"));
  EXPECT_TRUE(wait_for_answers(1));  // the save's answer comes before any check's...
  std::ofstream(release) << "";      // ...which end only now
  ASSERT_TRUE(wait_for_answers(17));
  EXPECT_EQ(order.front(), "write_text");
  EXPECT_EQ(std::count(order.begin(), order.end(), "kelucorrect_check"), 16);
}

// A desktop that tells its colour scheme.
class DarkDesktop : public FakeShell {
 public:
  std::optional<shell::Theme> system_theme() override { return shell::Theme::Dark; }
};

TEST(DispatcherTheme, AnswersWhatTheDesktopTells) {
  test_support::TempDir folder;
  app::AppState state(folder.path());
  app::RunningApplication app(state);
  DarkDesktop shell;
  CommandHandler handler = command_handler(app, shell);
  std::promise<Json> answered;
  handler(
      shell, {"main", "system_theme", Json::object()},
      shell::Responder([&](bool, std::string text) { answered.set_value(*json::parse(text)); }));
  EXPECT_EQ(answered.get_future().get(), "dark");
}

}  // namespace
}  // namespace kelu::commands
