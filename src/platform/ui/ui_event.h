// Handler lists of UI controls (Button.onClick, Toggle/Slider.onValueChanged). In assets a list
// of {"object": path, "component": type, "method": name, "arg": value?}: the method is called
// by name through the component's description table; "arg" (string, number or bool) goes to a
// one-argument method, else the control's new value does. Code adds listeners with AddListener.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/game_object.h"

namespace lg {

struct HandlerBinding {
  Ref<Component> target;
  std::string component;  // type name, as written
  std::string method;
  Arg arg;              // std::monostate when none was given
  bool warned = false;  // a missing method is logged once
};

namespace detail {
template <class M>
struct ListenerArg;
template <class C, class R, class A>
struct ListenerArg<R (C::*)(A) const> {
  using type = std::decay_t<A>;
};
template <class C, class R, class A>
struct ListenerArg<R (C::*)(A)> {
  using type = std::decay_t<A>;
};
}  // namespace detail

class HandlerList {
 public:
  std::vector<HandlerBinding> bindings;  // from assets, called first

  // `fn` takes nothing, or the control's value (bool for a toggle, float for a slider).
  template <class F>
  void AddListener(F fn) {
    if constexpr (std::is_invocable_v<F&>) {
      listeners_.push_back([fn](const Arg&) mutable { fn(); });
    } else {
      using A = typename detail::ListenerArg<decltype(&F::operator())>::type;
      listeners_.push_back([fn](const Arg& a) mutable { fn(ArgAs<A>(a)); });
    }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls every binding (skipping those whose object is gone, and logging once those whose
  // method does not exist), then every listener. `value` goes to one-argument methods that
  // have no "arg" of their own.
  void Invoke(const Arg& value = {});

 private:
  std::vector<std::function<void(const Arg&)>> listeners_;
};

template <>
struct Codec<HandlerList> {
  static void Read(HandlerList& v, const Json& j, ReadContext& ctx);
  static Json Write(const HandlerList& v);
};

}  // namespace lg
