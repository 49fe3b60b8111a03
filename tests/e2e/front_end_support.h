// Runs of the game binary through the front end, and lookups in their dumps by object name,
// shared by the front-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"

namespace e2e {

inline std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// One run of the binary in a folder of its own; dumps at each of `times`.
struct Game {
  TempDir dir;
  std::vector<std::string> extra;  // more options

  json Play(const std::string& script, const std::vector<double>& times, double until) {
    dir.Put("in.txt", script);
    std::vector<std::string> args = {"--seed",  "3",
                                     "--until", Num(until),
                                     "--input", (dir / "in.txt").string(),
                                     "--dump",  (dir / "dump.json").string(),
                                     "--store", (dir / "store.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    for (double t : times) {
      args.push_back("--dump-at");
      args.push_back(Num(t));
    }
    RunResult r = RunGame(args, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    if (r.status != 0) return json::array();
    return ReadJson(dir / "dump.json")["dumps"];
  }
};

inline const json& One(const json& snap, std::string_view name) {
  auto all = Objects(snap, name);
  EXPECT_FALSE(all.empty()) << "no object " << name << " in " << snap["scene"];
  static const json none = json::object();
  return all.empty() ? none : *all.front();
}
inline bool Active(const json& snap, std::string_view name) {
  return One(snap, name).value("activeInHierarchy", false);
}
inline const json& Field(const json& snap, std::string_view object, std::string_view type) {
  static const json none = json::object();
  const json* c = ComponentOf(One(snap, object), type);
  EXPECT_TRUE(c) << object << " has no " << type;
  return c ? *c : none;
}
// The Text of the child `child` of the first object named `object`.
inline std::string TextOf(const json& snap, std::string_view object, std::string_view child) {
  const json& parent = One(snap, object);
  for (const auto& o : snap["objects"]) {
    if (o["name"] == child && o["parent"] == parent["id"]) {
      if (const json* t = ComponentOf(o, "Text")) return (*t)["text"];
    }
  }
  ADD_FAILURE() << object << "/" << child << " has no Text";
  return {};
}
inline bool Logged(const json& snap, std::string_view line) {
  for (const auto& l : snap["log"]) {
    if (l == line) return true;
  }
  return false;
}

// The loading screen holds its start button until the bar is full (logo 3 s, title 1 s, at
// least 101 frames of filling); then the menu, its notice, the map.
inline constexpr const char* kToMap =
    "7 press-ui LoadingLayer/Canvas/btn_start\n"
    "7.5 press-ui Canvas/Notice/panel/btn_ok\n"
    "8 press-ui Canvas/btn_adventure\n";

}  // namespace e2e
