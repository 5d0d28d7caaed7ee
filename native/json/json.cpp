#include "json/json.h"

#include <set>
#include <vector>

namespace kelu::json {
namespace {

// Thrown from the parser callback to stop a parse that breaks one of our own rules.
struct RuleBroken {
  std::string message;
};

}  // namespace

base::Expected<Json> parse(std::string_view text, const ParseOptions& options) {
  auto fail = [](std::string message) -> base::Expected<Json> {
    return base::failure(std::move(message));
  };
  // nlohmann skips a UTF-8 byte-order mark silently; a record that starts with one is refused.
  if (text.starts_with("\xEF\xBB\xBF")) return fail("byte-order mark before the JSON value");
  // nlohmann reads a NUL byte as the end of the input, so "{} \0anything" would pass; JSON has
  // no place for a raw NUL at all.
  if (text.find('\0') != std::string_view::npos) return fail("NUL byte in the JSON text");

  std::size_t depth = 0;
  std::vector<std::set<std::string>> keys;  // one set per open object, only when refusing repeats
  auto callback = [&](int, Json::parse_event_t event, Json& parsed) -> bool {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        if (++depth > options.max_depth) throw RuleBroken{"nesting too deep"};
        if (options.refuse_duplicate_keys && event == Json::parse_event_t::object_start)
          keys.emplace_back();
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        --depth;
        if (options.refuse_duplicate_keys && event == Json::parse_event_t::object_end)
          keys.pop_back();
        break;
      case Json::parse_event_t::key:
        if (options.refuse_duplicate_keys && !keys.back().insert(parsed.get<std::string>()).second)
          throw RuleBroken{"repeated key \"" + parsed.get<std::string>() + "\""};
        break;
      case Json::parse_event_t::value:
        break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/true,
                       /*ignore_comments=*/false);
  } catch (const RuleBroken& broken) {
    return fail(broken.message);
  } catch (const Json::exception& e) {
    return fail(e.what());
  }
}

std::string dump_compact(const Json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::strict);
}

std::string dump_pretty(const Json& value) {
  // nlohmann::json keeps objects in a std::map<std::string, ...>, whose order is the byte order
  // of the keys (char_traits<char> compares as unsigned char).
  nlohmann::json sorted = value;
  return sorted.dump(2, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::strict);
}

}  // namespace kelu::json
