// Sequences: C++20 coroutines owned by a component. A started sequence runs at once up to its
// first wait; the engine resumes it once its wait is over (step 5 of the frame, or at the end
// of the frame for EndOfFrame). Waits are in game time and stand still while the time scale
// is 0. An exception escaping a sequence ends that sequence only and is logged.
//
//   Sequence GameTips::DoShowLabel(const Sprite* label, float time) {
//     renderer->Show(label);
//     co_await WaitSeconds(time);
//     renderer->Hide();
//   }
//   StartSequence("Label", DoShowLabel(label, 3));
//
// `co_await Other()` starts Other on the same component and resumes when it has ended.
#pragma once

#include <exception>
#include <utility>

#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"

namespace lg {

struct SequenceRecord;

struct WaitSeconds {
  // A constructor, not an aggregate: clang before 16 cannot build aggregates from parentheses.
  constexpr WaitSeconds(float s) : seconds(s) {}  // NOLINT(google-explicit-constructor)
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

class Sequence {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct promise_type {
    SequenceRecord* record = nullptr;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      promise_type* promise;
      int kind;  // 0 seconds, 1 next frame, 2 end of frame, 3 child sequence
      float seconds = 0;
      Sequence* child = nullptr;
      SequenceHandle other;
      bool await_ready() const noexcept { return false; }
      bool await_suspend(co::coroutine_handle<>) noexcept;
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w) { return {this, 0, w.seconds, nullptr, {}}; }
    Awaiter await_transform(NextFrame) { return {this, 1, 0, nullptr, {}}; }
    Awaiter await_transform(EndOfFrame) { return {this, 2, 0, nullptr, {}}; }
    Awaiter await_transform(Sequence&& s) { return {this, 3, 0, &s, {}}; }
    Awaiter await_transform(Sequence& s) { return {this, 3, 0, &s, {}}; }
    Awaiter await_transform(SequenceHandle h) { return {this, 3, 0, nullptr, h}; }
  };

  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

template <class C>
void TypeBuilder::method(const char* name, Sequence (C::*m)()) {
  methods_.push_back(
      {name, 0, [m](Component& c, const Arg&) { c.StartSequence((static_cast<C&>(c).*m)()); }});
}

}  // namespace lg
