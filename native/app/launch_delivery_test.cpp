#include "app/launch_delivery.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <thread>

#include "app/windows.h"
#include "instance/connection_loop.h"
#include "instance/hand_over.h"
#include "instance/instance_file.h"
#include "instance/testing/raw_client.h"
#include "instance/testing/served_listener.h"
#include "instance/token.h"
#include "shell/testing/fake_shell.h"
#include "testing/temp_dir.h"

namespace kelu::app {
namespace {

using instance::line_limit;
using instance::Socket;
using instance::testing::connect_and_send;
using instance::testing::read_until_closed;
using instance::testing::ServedListener;
using shell::testing::FakeShell;
using Labels = std::vector<std::string>;

TEST(TargetChoice, LastFocusedThenAnyOpenWindowThenNone) {
  struct Case {
    std::string last_focused;
    Labels open;
    std::optional<std::string> target;
  };
  const Case cases[] = {
      {"w1", {"main", "w1"}, "w1"},
      {"main", {"main", "w1"}, "main"},
      {"w1", {"main", "w2"}, "main"},  // the focused window has closed
      {"", {"w3"}, "w3"},
      {"main", {}, std::nullopt},
      {"", {}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_target(c.last_focused, c.open), c.target) << c.last_focused;
}

class Listener : public ::testing::Test {
 protected:
  Listener() : state_(folder_.path()) {}

  std::string exchange(std::string_view bytes) {
    Socket client = connect_and_send(port_, bytes);
    return read_until_closed(client);
  }

  std::string request(std::string_view launch) {
    return token_ + "\n" + std::string(launch) + "\n";
  }

  void open_window(Labels files = {}) { ASSERT_TRUE(open_main_window(shell_, state_, files).ok()); }

  test_support::TempDir folder_;
  AppState state_;
  FakeShell shell_;
  std::string token_ = *instance::make_token();
  // Declared last: its thread, which uses the state and the shell, ends first.
  ServedListener listener_{token_, [this](instance::Launch launch) {
                             return deliver_launch(shell_, state_, std::move(launch));
                           }};
  std::uint16_t port_ = listener_.port();
};

TEST_F(Listener, RefusedConnectionsAreClosedWithoutAnAnswer) {
  open_window();
  const std::string wrong_token = std::string(64, '0');
  const std::string cases[] = {
      wrong_token + "\n{\"files\":[\"a\"]}\n",
      token_.substr(0, 63) + "\n{\"files\":[\"a\"]}\n",
      request("{}"),
      request(R"({"files":["a"],"files":["b"]})"),
      request(R"({"files":["a"]} trailing)"),
      request("\xFF"),
      token_ + "\n",  // the peer closes before the launch line
      "",
  };
  for (const std::string& bytes : cases) {
    Socket client = connect_and_send(port_, bytes);
    if (bytes.empty() || bytes == token_ + "\n") ::shutdown(client.fd(), SHUT_WR);
    EXPECT_EQ(read_until_closed(client), "") << bytes;
  }
  EXPECT_TRUE(state_.take_launches("main").empty());
  EXPECT_EQ(shell_.built().size(), 1u);
  EXPECT_TRUE(shell_.emitted().empty());
}

TEST_F(Listener, PathsGoToTheLastFocusedWindowWhichIsBroughtForward) {
  open_window();
  open_window();
  state_.take_launches("main");
  state_.take_launches("w1");
  state_.set_last_focused("main");

  EXPECT_EQ(exchange(request(R"({"files":["a"],"extra":1})")), "ok\n");
  EXPECT_EQ(exchange(token_ + "  \r\n\t" + R"([["b","c"],false])" + " \r\n"), "ok\n");

  EXPECT_EQ(state_.take_launches("main"), (Labels{"a", "b", "c"}));
  ASSERT_EQ(shell_.emitted().size(), 2u);
  EXPECT_EQ(shell_.emitted()[0].label, "main");
  EXPECT_EQ(shell_.emitted()[0].event, "launch");
  EXPECT_TRUE(shell_.emitted()[0].payload.is_null());
  EXPECT_EQ(shell_.requests(), (Labels{"restore main", "show main", "focus main", "restore main",
                                       "show main", "focus main"}));
  EXPECT_EQ(shell_.built().size(), 2u);
}

TEST_F(Listener, ClosedFocusedWindowPassesThePathsToAnotherOpenOne) {
  open_window();
  open_window();  // w1 is now the last focused
  state_.take_launches("main");
  shell_.close_window("w1");
  EXPECT_EQ(exchange(request(R"({"files":["a"]})")), "ok\n");
  EXPECT_EQ(state_.take_launches("main"), Labels{"a"});
  EXPECT_EQ(shell_.emitted().at(0).label, "main");
}

TEST_F(Listener, PathsForAWindowThatClosedAfterBeingChosenOpenANewOne) {
  open_window();
  state_.set_last_focused("main");
  state_.append_launches("main", {"earlier"});  // queued, the page never took it
  shell_.close_on_next_emit();
  EXPECT_EQ(exchange(request(R"({"files":["a"]})")), "ok\n");
  EXPECT_EQ(shell_.windows(), Labels{"w1"});
  EXPECT_EQ(state_.take_launches("w1"), (Labels{"earlier", "a"}));
  EXPECT_TRUE(state_.take_launches("main").empty());
}

// As the shell reports it: the window is still listed while its destruction is handled.
TEST_F(Listener, PathsLeftForADestroyedWindowGoToAnotherOrANewOne) {
  open_window();
  open_window();  // w1 is now the last focused
  state_.take_launches("main");
  state_.take_launches("w1");
  EXPECT_EQ(exchange(request(R"({"files":["a","b"]})")), "ok\n");  // w1's page is closing
  on_window_event(shell_, state_, {"w1", shell::WindowEventKind::Destroyed});
  shell_.close_window("w1");
  EXPECT_EQ(state_.take_launches("main"), (Labels{"a", "b"}));
  EXPECT_EQ(shell_.emitted().back().label, "main");
  EXPECT_EQ(shell_.requests().back(), "focus main");

  EXPECT_EQ(exchange(request(R"({"files":["c"]})")), "ok\n");  // main, the last window, closes
  on_window_event(shell_, state_, {"main", shell::WindowEventKind::Destroyed});
  shell_.close_window("main");
  EXPECT_EQ(shell_.windows(), Labels{"w2"});
  EXPECT_EQ(state_.take_launches("w2"), Labels{"c"});

  on_window_event(shell_, state_, {"w2", shell::WindowEventKind::Destroyed});  // nothing left
  EXPECT_EQ(shell_.built().size(), 3u);
}

TEST_F(Listener, NewWindowWhenAskedWithoutPathsOrWithoutWindows) {
  EXPECT_EQ(exchange(request(R"({"files":["a"]})")), "ok\n");  // no window yet
  EXPECT_EQ(exchange(request(R"({"files":[]})")), "ok\n");
  EXPECT_EQ(exchange(request(R"({"files":["b"],"new_window":true})")), "ok\n");

  EXPECT_EQ(shell_.windows(), (Labels{"main", "w1", "w2"}));
  EXPECT_EQ(state_.take_launches("main"), Labels{"a"});
  EXPECT_EQ(state_.take_launches("w1"), Labels{});
  EXPECT_EQ(state_.take_launches("w2"), Labels{"b"});
  EXPECT_TRUE(shell_.emitted().empty());
}

TEST_F(Listener, NewWindowThatCannotOpenGetsNoAnswer) {
  shell_.fail_next_build("plus de mémoire");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(exchange(request(R"({"files":["a"],"new_window":true})")), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "KeluText : nouvelle fenêtre impossible (plus de mémoire)\n");

  shell_.refuse_posts();
  EXPECT_EQ(exchange(request(R"({"files":["a"],"new_window":true})")), "");
}

TEST_F(Listener, SilentClientIsDroppedAndTheNextOneServed) {
  Socket silent = connect_and_send(port_, "");
  Socket next = connect_and_send(port_, request(R"({"files":[]})"));
  EXPECT_EQ(read_until_closed(next), "ok\n");
  EXPECT_EQ(read_until_closed(silent), "");
}

TEST_F(Listener, ClientThatTricklesItsLinesIsDroppedAtTheDeadline) {
  Socket slow = connect_and_send(port_, token_ + "\n");
  // Each byte comes well within 3 s of the previous one, the whole line only after 5 s.
  const std::string line = R"({"files":[]})"
                           "\n";
  std::thread trickle([&] {
    for (char c : line) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      if (!instance::send_all(slow, std::string_view(&c, 1))) return;  // dropped
    }
  });
  EXPECT_EQ(read_until_closed(slow), "");
  trickle.join();
  EXPECT_TRUE(shell_.built().empty());
}

TEST_F(Listener, ClientThatNeverEndsItsLineIsDropped) {
  Socket endless = connect_and_send(port_, std::string(line_limit + 1, 'a'));
  EXPECT_EQ(read_until_closed(endless), "");
  Socket next = connect_and_send(port_, request(R"({"files":[]})"));
  EXPECT_EQ(read_until_closed(next), "ok\n");
}

TEST_F(Listener, TwoClientsInARowAreBothAnswered) {
  open_window();
  Socket first = connect_and_send(port_, request(R"({"files":["1"]})"));
  Socket second = connect_and_send(port_, request(R"({"files":["2"]})"));
  EXPECT_EQ(read_until_closed(second), "ok\n");
  EXPECT_EQ(read_until_closed(first), "ok\n");
  EXPECT_EQ(state_.take_launches("main"), (Labels{"1", "2"}));
}

TEST_F(Listener, AHandOverReachesIt) {
  open_window();
  ASSERT_TRUE(instance::write_instance_file(folder_.path(), {port_, token_}).ok());
  EXPECT_TRUE(instance::hand_over(folder_.path(), {{"/x"}, false}));
  EXPECT_EQ(state_.take_launches("main"), Labels{"/x"});
}

}  // namespace
}  // namespace kelu::app
