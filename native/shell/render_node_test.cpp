#include "shell/render_node.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace kelu::shell {
namespace {

TEST(RenderNode, FoundOnlyAsARenderDeviceOfTheFolder) {
  test_support::TempDir dir;
  const std::filesystem::path dri = dir.path() / "dri";
  EXPECT_FALSE(has_render_node(dri.string())) << "no folder at all";
  std::filesystem::create_directory(dri);
  EXPECT_FALSE(has_render_node(dri.string())) << "an empty folder";
  test_support::write_file((dri / "card0").string(), "");
  EXPECT_FALSE(has_render_node(dri.string())) << "a display device alone";
  test_support::write_file((dri / "renderD128").string(), "");
  EXPECT_TRUE(has_render_node(dri.string()));
}

}  // namespace
}  // namespace kelu::shell
