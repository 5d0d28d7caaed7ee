/*
 * Turns the JSON text of a page's message into a BridgeRequest, or into the French text that
 * rejects it, and builds JSON texts for the way back. read_request checks the command name, then
 * the arguments, then the uploads named in "bulk", whose strings are not there yet. Once they
 * stand in `held`, put_held_in_args can merge them into the arguments for a receiver that wants
 * JSON alone. The functions share no state beyond the page origin, which is built once.
 */
#include "shell/bridge_request.h"

#include <string>

#include "base/quote.h"
#include "config/app_config.h"
#include "json/args.h"
#include "json/lone_surrogates.h"

namespace kelu::shell {

std::string_view page_origin() {
  // Static because the function returns a view: the string has to outlive the call.
  static const std::string embedded = std::string(config::embedded_origin) + "/";
  return config::use_dev_server ? config::dev_server : std::string_view(embedded);
}

bool within_page_origin(std::string_view uri) {
  return uri.starts_with(page_origin());
}

namespace {

// A message the parser refused because a string holds a lone UTF-16 surrogate (a JavaScript
// string can, a document's text included): when it stands in an argument, the refusal takes
// the dispatcher's form for that key, so the user learns which value cannot be used.
std::optional<std::string> lone_surrogate_refusal(std::string_view text) {
  std::optional<json::LoneSurrogates> found = json::find_lone_surrogates(text);
  // The keys lead from the top of the message to the string, as "args" then "text"; a surrogate in
  // the command name has no argument to blame and gets the general refusal.
  if (!found || found->first_keys.size() < 2 || found->first_keys[0] != "args") return std::nullopt;
  // The mended text is parsed only to learn the command's name for the refusal; the request itself
  // is still rejected.
  base::Expected<json::Json> message = json::parse(found->mended);
  if (!message.ok() || !message->is_object()) return std::nullopt;
  const auto cmd = message->find("cmd");
  if (cmd == message->end() || !cmd->is_string()) return std::nullopt;
  json::Args args(cmd->get<std::string>(), json::Json::object());
  args.fail(found->first_keys[1],
            "le texte contient une moitié isolée de paire de substitution UTF-16 (" +
                found->first_escape + "), qui n'est pas un caractère");
  return args.error();
}

}  // namespace

std::string held_text_error(std::string_view key, std::string_view what) {
  return "message du pont illisible : le texte de " + base::guillemets(key) + " envoyé à part " +
         std::string(what);
}

base::Expected<BridgeRequest> read_request(std::string_view text) {
  auto message = json::parse(text);
  if (!message.ok()) {
    // Looked for only after the parser has refused, so a readable message is not scanned twice.
    if (auto refusal = lone_surrogate_refusal(text)) return base::failure(std::move(*refusal));
  }
  if (!message.ok() || !message->is_object())
    return base::failure(std::string("message du pont illisible : un objet JSON est attendu"));
  const auto cmd = message->find("cmd");
  if (cmd == message->end() || !cmd->is_string())
    return base::failure(std::string("message du pont illisible : le nom de la commande manque"));
  BridgeRequest request{cmd->get<std::string>(), json::Json::object(), {}, {}};
  // Arguments that are not an object carry no key: the command then answers as for any
  // missing key, naming it, or normally when it needs none.
  if (const auto args = message->find("args"); args != message->end() && args->is_object())
    request.args = std::move(*args);
  // From here on the arguments are read from request.args, since those in the message have been
  // moved out.
  if (const auto bulk = message->find("bulk"); bulk != message->end()) {
    const auto bad_bulk = [&]() -> base::Expected<BridgeRequest> {
      return base::failure("message du pont illisible : les textes de " +
                           base::guillemets(request.command) + " envoyés à part sont mal désignés");
    };
    if (!bulk->is_object()) return bad_bulk();
    for (const auto& [key, upload] : bulk->items()) {
      const auto held = request.args.find(key);
      // An upload number is a non-negative integer: 0 and 7 pass, -1 and "1" do not. Its key must
      // be absent from args or hold null, or one argument would have two values.
      if (!upload.is_number_unsigned() || (held != request.args.end() && !held->is_null()))
        return bad_bulk();
      request.bulk.push_back({key, upload.get<std::uint64_t>()});
    }
  }
  return request;
}

void put_held_in_args(BridgeRequest& request) {
  // Assigning by key replaces the null or adds a key the page left out; the view carries its
  // length, so NUL bytes survive.
  for (const HeldText& held : request.held) request.args[held.key] = std::string(held.text.view());
  request.held.clear();
}

std::optional<std::string_view> shell_operation(std::string_view command) {
  constexpr std::string_view prefix = "shell:";
  if (!command.starts_with(prefix)) return std::nullopt;
  // The result is a view into `command`, which must outlive it. "shell:" alone gives an empty
  // name, not nothing.
  return command.substr(prefix.size());
}

std::string page_text(const json::Json& value) {
  // With the default handler, dump throws on ill-formed UTF-8; `replace` keeps such a value
  // deliverable.
  return value.dump(-1, ' ', /*ensure_ascii=*/false, json::Json::error_handler_t::replace);
}

std::string joined_json(TextAnswer answer) {
  base::Expected<json::Json> parsed = json::parse(answer.json);
  json::Json value = parsed.ok() ? std::move(*parsed) : json::Json::object();
  // Assigning to a key that already exists keeps its position; a missing key is added at the end.
  // If the JSON could not be parsed, the answer holds this text alone.
  value[answer.key] = std::move(answer.text);
  return page_text(value);
}

std::string refused_operation(std::string_view operation, std::string_view window) {
  return "L'opération " + base::guillemets(operation) + " n'est pas autorisée pour la fenêtre " +
         base::guillemets(window) + ".";
}

}  // namespace kelu::shell
