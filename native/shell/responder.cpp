#include <atomic>

#include "shell/bridge_request.h"
#include "shell/shell.h"

namespace kelu::shell {

// Shared by every copy of a responder; the last copy to go answers a forgotten request.
struct Responder::State {
  State(Deliver d, DeliverText t) : deliver(std::move(d)), deliver_text(std::move(t)) {}
  ~State() {
    if (!answered.exchange(true))
      deliver(false, page_text(Json("la commande n'a donné aucune réponse")));
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  void answer(bool accepted, std::string json_text) {
    if (!answered.exchange(true)) deliver(accepted, std::move(json_text));
  }

  void answer_with_text(TextAnswer answer) {
    if (answered.exchange(true)) return;
    if (deliver_text)
      deliver_text(std::move(answer));
    else
      deliver(true, joined_json(answer));
  }

  Deliver deliver;
  DeliverText deliver_text;
  std::atomic<bool> answered{false};
};

Responder::Responder(Deliver deliver, DeliverText deliver_text)
    : state_(std::make_shared<State>(std::move(deliver), std::move(deliver_text))) {}

void Responder::resolve(Json answer) const {
  state_->answer(true, page_text(answer));
}

void Responder::reject(Json rejection) const {
  state_->answer(false, page_text(rejection));
}

void Responder::resolve_json(std::string json_text) const {
  state_->answer(true, std::move(json_text));
}

void Responder::reject_json(std::string json_text) const {
  state_->answer(false, std::move(json_text));
}

void Responder::resolve_with_text(TextAnswer answer) const {
  state_->answer_with_text(std::move(answer));
}

}  // namespace kelu::shell
