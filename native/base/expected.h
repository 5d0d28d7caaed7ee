#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kelu::base {

// The error of a failed Expected, as it is returned: `return base::failure(error);`.
template <class E>
struct Failure {
  E error;
};

template <class E>
Failure<std::decay_t<E>> failure(E&& error) {
  return {std::forward<E>(error)};
}

// The outcome of an operation that gives a value back or fails: the value, or the error that
// says why. value() and error() may only be asked for the side that is there.
template <class T, class E = std::string>
class [[nodiscard]] Expected {
 public:
  // A value made by T's default constructor.
  Expected() requires std::default_initializable<T>
  = default;
  template <class U = T>
  requires std::constructible_from<T, U&&> &&
      (!std::same_as<std::decay_t<U>, Expected>)Expected(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <class F>
  requires std::constructible_from<E, F&&> Expected(Failure<F> failed)
      : state_(std::in_place_index<1>, std::move(failed.error)) {}

  bool ok() const { return state_.index() == 0; }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return std::get<1>(state_); }
  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

// An operation that gives nothing back but fails with a record of its own (Status when the
// error is a text): ok, or the error.
template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;
  template <class F>
  requires std::constructible_from<E, F&&> Expected(Failure<F> failed)
      : error_(std::move(failed.error)) {}

  bool ok() const { return !error_.has_value(); }

  E& error() & { return *error_; }
  const E& error() const& { return *error_; }
  E&& error() && { return *std::move(error_); }

 private:
  std::optional<E> error_;
};

}  // namespace kelu::base
