#include <atomic>

#include "shell/shell.h"

namespace kelu::shell {

// Shared by every copy of a responder; the last copy to go answers a forgotten request.
struct Responder::State {
  explicit State(Deliver d) : deliver(std::move(d)) {}
  ~State() {
    if (!answered.exchange(true)) deliver(false, Json("la commande n'a donné aucune réponse"));
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  void answer(bool accepted, Json value) {
    if (!answered.exchange(true)) deliver(accepted, std::move(value));
  }

  Deliver deliver;
  std::atomic<bool> answered{false};
};

Responder::Responder(Deliver deliver) : state_(std::make_shared<State>(std::move(deliver))) {}

void Responder::resolve(Json answer) const {
  state_->answer(true, std::move(answer));
}

void Responder::reject(Json rejection) const {
  state_->answer(false, std::move(rejection));
}

}  // namespace kelu::shell
