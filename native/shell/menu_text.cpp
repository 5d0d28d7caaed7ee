#include "shell/menu_text.h"

#include <cctype>
#include <map>
#include <vector>

namespace kelu::shell {

std::string gtk_mnemonic(std::string_view label) {
  std::string out;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    if (c == '_') {
      out += "__";
    } else if (c == '&' && i + 1 < label.size() && label[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (c == '&') {
      out += '_';
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// Key names of GTK for the keys that are not a letter or a digit.
std::optional<std::string> key_name(std::string_view key) {
  static const std::map<std::string_view, std::string_view> names = {
      {"+", "plus"},         {"Plus", "plus"},
      {"-", "minus"},        {"=", "equal"},
      {",", "comma"},        {".", "period"},
      {"/", "slash"},        {";", "semicolon"},
      {"Up", "Up"},          {"Down", "Down"},
      {"Left", "Left"},      {"Right", "Right"},
      {"Tab", "Tab"},        {"Enter", "Return"},
      {"Escape", "Escape"},  {"Space", "space"},
      {"PageUp", "Page_Up"}, {"PageDown", "Page_Down"},
      {"Home", "Home"},      {"End", "End"},
      {"Delete", "Delete"},  {"Backspace", "BackSpace"},
      {"Insert", "Insert"},
  };
  if (const auto it = names.find(key); it != names.end()) return std::string(it->second);
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
    return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))));
  }
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    const std::string digits(key.substr(1));
    if (digits.find_first_not_of("0123456789") == std::string::npos) {
      const int number = std::stoi(digits);
      if (number >= 1 && number <= 24) return std::string(key);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> gtk_accelerator(std::string_view accelerator) {
  static const std::map<std::string_view, std::string_view> modifiers = {
      {"CmdOrCtrl", "<Control>"}, {"Ctrl", "<Control>"}, {"Control", "<Control>"},
      {"Shift", "<Shift>"},       {"Alt", "<Alt>"},
  };
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // A "+" key stands last ("CmdOrCtrl++"), so split on "+" only before the final character.
  for (std::size_t at = 0; at + 1 < accelerator.size(); ++at) {
    if (accelerator[at] == '+') {
      parts.push_back(accelerator.substr(start, at - start));
      start = at + 1;
    }
  }
  parts.push_back(accelerator.substr(start));
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const auto it = modifiers.find(parts[i]);
    if (it == modifiers.end()) return std::nullopt;
    out += it->second;
  }
  auto key = key_name(parts.back());
  if (!key) return std::nullopt;
  return out + *key;
}

}  // namespace kelu::shell
