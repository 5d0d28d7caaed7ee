#include "assets/inline_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelu::assets {
namespace {

TEST(InlineScripts, OnlyScriptElementsWithoutSrcCount) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"<script type=\"module\" crossorigin src=\"/a.js\"></script>", {}},
      {"<script>one()</script><p>x</p><SCRIPT type=module>two()</SCRIPT>", {"one()", "two()"}},
      {"<script data-src=\"x\">kept()</script>", {"kept()"}},
      {"<script src=/a.js></script><script>\nlast()\n</script>", {"\nlast()\n"}},
      {"<scripts>no</scripts>", {}},
      {"<script>unterminated()", {}},
      {"", {}},
  };
  for (const auto& [html, expected] : cases) {
    std::vector<std::string> found;
    for (auto script : inline_scripts(html)) found.emplace_back(script);
    EXPECT_EQ(found, expected) << html;
  }
}

}  // namespace
}  // namespace kelu::assets
