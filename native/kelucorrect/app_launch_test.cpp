#include "kelucorrect/app_launch.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "kelucorrect/testing/test_support.h"

namespace kelu::kelucorrect {
namespace {

using namespace std::chrono_literals;
using testing::CheckerConfig;
using testing::install_fake_checker;

constexpr const char* kNotInstalled = "KeluCorrect n'est pas installé";

class OpenCommand : public ::testing::Test {
 protected:
  // A fake application that adds one line to `record` each time it starts.
  std::string fake_app(const std::string& name, const std::string& record) {
    return install_fake_checker(config_.dir(), name, "app", record);
  }
  void configure_app(const std::string& app) {
    config_.write(R"({"app":")" + app + R"(","products":{"kelutext":{"enabled":false}}})");
  }
  // The lines the application wrote once `count` starts have been recorded.
  static std::string wait_for_starts(const std::string& record, std::size_t count) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    std::string lines;
    while (std::chrono::steady_clock::now() < deadline) {
      lines = testing::read_file(record);
      if (static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')) >= count) break;
      std::this_thread::sleep_for(10ms);
    }
    return lines;
  }

  CheckerConfig config_;
};

TEST_F(OpenCommand, StartsTheApplicationWithoutArgumentsAndWithNullInput) {
  std::string record = config_.dir().file("starts.txt");
  configure_app(fake_app("app", record));  // installed but not enabled: started all the same
  EXPECT_TRUE(open_checker_app().ok());
  EXPECT_TRUE(open_checker_app().ok());
  EXPECT_EQ(wait_for_starts(record, 2), "argc=1 stdin=null\nargc=1 stdin=null\n");
}

TEST_F(OpenCommand, StartsTheApplicationTheConfigurationNamesNow) {
  std::string first = config_.dir().file("first.txt");
  std::string second = config_.dir().file("second.txt");
  configure_app(fake_app("app1", first));
  EXPECT_TRUE(open_checker_app().ok());
  configure_app(fake_app("app2", second));
  EXPECT_TRUE(open_checker_app().ok());
  EXPECT_EQ(wait_for_starts(first, 1), "argc=1 stdin=null\n");
  EXPECT_EQ(wait_for_starts(second, 1), "argc=1 stdin=null\n");
}

TEST_F(OpenCommand, NotInstalledWithoutAnApplicationPath) {
  std::string cli = install_fake_checker(config_.dir(), "kc", "fixed", "[]");
  const std::string configs[] = {
      "",
      "pas du JSON",
      R"({"cli":")" + cli + R"(","products":{"kelutext":{"enabled":true}}})",
      R"({"app":")" + config_.dir().file("absent") + R"("})",
      R"({"app":"kc"})",
  };
  for (const auto& content : configs) {
    if (!content.empty()) config_.write(content);
    EXPECT_EQ(open_checker_app().error, kNotInstalled) << content;
  }
}

TEST_F(OpenCommand, PassesTheSystemsRefusalOn) {
  std::filesystem::create_directory(config_.dir().file("dossier"));
  std::string text_file = config_.dir().file("notes.txt");
  testing::write_file(text_file, "pas un programme");
  for (const std::string& app : {config_.dir().file("dossier"), text_file}) {
    configure_app(app);
    EXPECT_EQ(open_checker_app().error, "Permission denied (os error 13)") << app;
  }
  EXPECT_EQ(launch_checker_app(config_.dir().file("absent")).error,
            "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace kelu::kelucorrect
