/*
 * Calls the handlers of UI controls and converts their bindings from and to JSON. Read fills the
 * bindings at once but defers finding each target object, and Invoke looks the method up by name
 * on each call, so a binding holds no method pointer. Bindings run before listeners, each in list
 * order.
 */
#include "platform/ui/ui_event.h"

#include "platform/core/log.h"

namespace lg {

void HandlerList::Invoke(const Arg& value) {
  // Handlers may add bindings or listeners: index, and copy what is called.
  for (size_t i = 0; i < bindings.size(); ++i) {
    Component* c = bindings[i].target.get();
    if (!c) continue;
    const MethodInfo* m = c->Type().FindMethod(bindings[i].method);
    if (!m) {
      if (!bindings[i].warned) {
        bindings[i].warned = true;
        Log::Write("UI handler: `" + c->Type().name + "` on `" + c->gameObject().name +
                   "` has no operation `" + bindings[i].method + "`; skipped");
      }
      continue;
    }
    Arg a;
    // A binding's own argument wins over the control's value; a method that does not take exactly
    // one argument is passed an empty Arg.
    if (m->arity == 1)
      a = std::holds_alternative<std::monostate>(bindings[i].arg) ? value : bindings[i].arg;
    m->call(*c, a);
  }
  for (size_t i = 0; i < listeners_.size(); ++i) {
    // The copy keeps the function alive if a handler clears the list or makes it grow while it
    // runs. It also means that state a mutable listener changes inside itself is lost after the
    // call. A listener added meanwhile runs in this same pass, since size() is read again.
    auto fn = listeners_[i];
    fn(value);
  }
}

namespace {

// Whole numbers are tested before is_number(), which is true for them too: 3 is kept as an int and
// 3.5 as a float.
void ReadArg(Arg& out, const Json& j, ReadContext& ctx) {
  if (j.is_string())
    out = j.get<std::string>();
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer() || j.is_number_unsigned())
    out = static_cast<int>(j.get<int64_t>());
  else if (j.is_number())
    out = j.get<float>();
  else
    ctx.Expected("a string, number or bool", j);
}

Json WriteArg(const Arg& a) {
  return std::visit(
      [](const auto& v) -> Json {
        // std::monostate has no JSON form of its own, so it is mapped to null at compile time.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
          return nullptr;
        else
          return v;
      },
      a);
}

}  // namespace

void Codec<HandlerList>::Read(HandlerList& v, const Json& j, ReadContext& ctx) {
  // Only the bindings are replaced; listeners added from code stay.
  v.bindings.clear();
  if (j.is_null()) return;
  if (!j.is_array()) ctx.Expected("a list of {\"object\", \"component\", \"method\"}", j);
  v.bindings.resize(j.size());  // sized first: the deferred lookups keep pointers into it
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.PushIndex(i);
    const Json& e = j[i];
    if (!e.is_object()) ctx.Expected("{\"object\", \"component\", \"method\"}", e);
    HandlerBinding& b = v.bindings[i];
    std::string path;
    for (auto it = e.begin(); it != e.end(); ++it) {
      ctx.Push(it.key());
      if (it.key() == "object")
        Codec<std::string>::Read(path, it.value(), ctx);
      else if (it.key() == "component")
        Codec<std::string>::Read(b.component, it.value(), ctx);
      else if (it.key() == "method")
        Codec<std::string>::Read(b.method, it.value(), ctx);
      else if (it.key() == "arg")
        ReadArg(b.arg, it.value(), ctx);
      else
        ctx.Fail("unknown member (known: object, component, method, arg)");
      ctx.Pop();
    }
    if (path.empty() || b.method.empty()) ctx.Fail("a binding needs \"object\" and \"method\"");
    // The binding is captured by reference because the lookup fills in its target, but path is a
    // local of this loop pass and must be copied.
    ctx.Defer([&b, path](const ReadContext& c) {
      GameObject* go = c.findObject ? c.findObject(path) : nullptr;
      if (!go) c.Fail("no scene object `" + path + "`");
      for (const auto& comp : go->components()) {
        // Without a component name the first component that has the method is taken. With one,
        // only the type name is compared, so a misspelt method shows up in Invoke's log instead.
        bool fits = b.component.empty() ? comp->Type().FindMethod(b.method) != nullptr
                                        : comp->Type().name == b.component;
        if (fits) {
          b.target = comp.get();
          return;
        }
      }
      c.Fail("no component " +
             (b.component.empty() ? "with `" + b.method + "`" : "`" + b.component + "`") + " on `" +
             path + "`");
    });
    ctx.Pop();
  }
}

Json Codec<HandlerList>::Write(const HandlerList& v) {
  Json out = Json::array();
  for (const auto& b : v.bindings) {
    Component* c = b.target.get();
    Json e{{"object", c ? Json(c->gameObject().id()) : Json(nullptr)},
           {"component", b.component},
           {"method", b.method}};
    if (!std::holds_alternative<std::monostate>(b.arg)) e["arg"] = WriteArg(b.arg);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace lg
