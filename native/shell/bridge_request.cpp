#include "shell/bridge_request.h"

#include <string>

#include "config/app_config.h"

namespace kelu::shell {

std::string_view page_origin() {
  static const std::string embedded = std::string(config::embedded_origin) + "/";
  return config::use_dev_server ? config::dev_server : std::string_view(embedded);
}

bool within_page_origin(std::string_view uri) {
  return uri.starts_with(page_origin());
}

std::optional<BridgeRequest> read_request(std::string_view text, std::string* error) {
  auto message = json::parse(text);
  if (!message || !message->is_object()) {
    *error = "message du pont illisible : un objet JSON est attendu";
    return std::nullopt;
  }
  const auto cmd = message->find("cmd");
  if (cmd == message->end() || !cmd->is_string()) {
    *error = "message du pont illisible : le nom de la commande manque";
    return std::nullopt;
  }
  BridgeRequest request{cmd->get<std::string>(), json::Json::object(), {}};
  if (const auto args = message->find("args"); args != message->end()) {
    if (!args->is_object()) {
      *error = "message du pont illisible : les arguments de « " + request.command +
               " » doivent former un objet";
      return std::nullopt;
    }
    request.args = *args;
  }
  if (const auto bulk = message->find("bulk"); bulk != message->end()) {
    const auto bad_bulk = [&] {
      *error = "message du pont illisible : les textes de « " + request.command +
               " » envoyés à part sont mal désignés";
      return std::nullopt;
    };
    if (!bulk->is_object()) return bad_bulk();
    for (const auto& [key, upload] : bulk->items()) {
      const auto held = request.args.find(key);
      if (!upload.is_number_unsigned() || (held != request.args.end() && !held->is_null()))
        return bad_bulk();
      request.bulk.push_back({key, upload.get<std::uint64_t>()});
    }
  }
  return request;
}

std::optional<std::string_view> shell_operation(std::string_view command) {
  constexpr std::string_view prefix = "shell:";
  if (!command.starts_with(prefix)) return std::nullopt;
  return command.substr(prefix.size());
}

std::string page_text(const json::Json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false, json::Json::error_handler_t::replace);
}

std::string joined_json(TextAnswer answer) {
  json::Json value = json::parse(answer.json).value_or(json::Json::object());
  value[answer.key] = std::move(answer.text);
  return page_text(value);
}

std::string refused_operation(std::string_view operation, std::string_view window) {
  return "L'opération « " + std::string(operation) + " » n'est pas autorisée pour la fenêtre « " +
         std::string(window) + " ».";
}

}  // namespace kelu::shell
