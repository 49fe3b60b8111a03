// Shared helpers of the end-to-end tests: a temporary folder, runs of the built game binary in
// headless mode, and lookups in its JSON dumps.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A fresh folder under /tmp, removed with the object.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/lg-e2e-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& rel) const { return path_ / rel; }
  void Put(const std::string& rel, const std::string& text) const {
    fs::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

struct RunResult {
  int status = -1;
  std::string err;  // everything written to stderr
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) out.push_back(line);
    }
    return out;
  }
};

inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs `lawnguard --headless ARGS`; stderr is captured through a file in `scratch`.
inline RunResult RunGame(const std::vector<std::string>& args, const fs::path& scratch) {
  const fs::path errFile = scratch / "stderr.txt";
  std::string cmd = Quote(LAWNGUARD_BINARY) + " --headless";
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " >/dev/null 2>" + Quote(errFile.string());
  int rc = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.err = ReadAll(errFile);
  return r;
}

inline json ReadJson(const fs::path& p) { return json::parse(ReadAll(p)); }

// The live objects of a dump with that name, in creation order.
inline std::vector<const json*> Objects(const json& snap, std::string_view name) {
  std::vector<const json*> out;
  for (const auto& o : snap["objects"]) {
    if (o["name"] == name) out.push_back(&o);
  }
  return out;
}
inline const json* ObjectById(const json& snap, uint64_t id) {
  for (const auto& o : snap["objects"]) {
    if (o["id"] == id) return &o;
  }
  return nullptr;
}
inline const json* ComponentOf(const json& obj, std::string_view type) {
  for (const auto& c : obj["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}
inline double X(const json& obj) { return obj["position"][0].get<double>(); }
inline double Y(const json& obj) { return obj["position"][1].get<double>(); }

// Plays of a clip recorded in a dump's audio events.
inline int Played(const json& snap, std::string_view clip) {
  int n = 0;
  for (const auto& e : snap["audio"]) n += e["action"] == "play" && e["clip"] == clip;
  return n;
}

// FNV-1a, enough to tell two game states apart.
class Hash {
 public:
  void Add(std::string_view s) {
    for (unsigned char c : s) value_ = (value_ ^ c) * 1099511628211ull;
    value_ = (value_ ^ 0xff) * 1099511628211ull;  // separator: "ab","c" differs from "a","bc"
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

// A shipped stage with only `cards` offered and `controller`'s members set on its
// GameController (the rows the zombies walk, the sun, the waves...): a lawn cut down to what a
// test needs, so it sees one choice of the scripted player.
inline json ShippedStageWith(const std::string& stage, const json& cards, const json& controller) {
  json scene = ReadJson(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes" / (stage + ".scene.json"));
  const auto walk = [&](auto& self, json& o) -> void {
    if (o.contains("overrides") && o["overrides"].contains("CardSelect")) {
      o["overrides"]["CardSelect"]["cards"] = cards;
      o["overrides"]["CardSelect"]["maxCardNumber"] = cards.size();
    }
    if (o.contains("components")) {
      for (json& c : o["components"]) {
        if (c["type"] == "GameController") c.update(controller);
      }
    }
    if (o.contains("children"))
      for (json& child : o["children"]) self(self, child);
  };
  for (json& o : scene["objects"]) walk(walk, o);
  return scene;
}

// Plays `scene` as the shipped stage `stage` with the scripted player on seed 1, with `extra`
// arguments, and returns the last dump. Files the run writes go to `dir`.
inline json AutoplayStage(const TempDir& dir, const std::string& stage, const json& scene,
                          std::vector<std::string> extra = {}) {
  dir.Put("lawn/scenes/" + stage + ".scene.json", scene.dump());
  std::vector<std::string> args = {
      "--assets", (dir / "lawn").string(),     "--scene", stage, "--autoplay", "--seed", "1",
      "--dump",   (dir / "dump.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  RunResult r = RunGame(args, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  if (r.status != 0) return {{"objects", json::array()}, {"audio", json::array()}};
  return ReadJson(dir / "dump.json");
}

}  // namespace e2e
