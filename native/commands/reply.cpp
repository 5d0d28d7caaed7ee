#include "commands/reply.h"

#include <utility>

#include "shell/bridge_request.h"

namespace kelu::commands {

Reply answer(const json::Json& value) {
  return {true, shell::page_text(value), {}};
}

Reply rejection(const json::Json& value) {
  return {false, shell::page_text(value), {}};
}

Reply null_or_rejection(const base::Status& outcome) {
  return outcome.ok() ? answer(nullptr) : rejection(outcome.error);
}

void deliver(const shell::Responder& responder, Reply reply) noexcept {
  try {
    if (reply.text)
      responder.resolve_with_text({std::move(reply.json), "text", std::move(*reply.text)});
    else if (reply.ok)
      responder.resolve_json(std::move(reply.json));
    else
      responder.reject_json(std::move(reply.json));
  } catch (...) {
  }
}

}  // namespace kelu::commands
