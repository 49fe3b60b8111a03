/*
 * Turns the running game into one JSON tree and writes such trees to disk. Snapshot reads the
 * engine, the stored prefs, the log, the audio events and the game model without changing them,
 * and small helpers build each part. References between objects are written as ids, so a reader
 * joins the model's grid and lists to the object list by id. Numbers are rounded on the way in,
 * each kind by its own rule, to keep the text short and steady. WriteJsonFile is separate from
 * this and takes any JSON value.
 */
#include "app/dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/game_model.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/drawing/render.h"
#include "platform/storage/file_write.h"
#include "platform/storage/store.h"

namespace app {

using namespace lg;

namespace {

// Floats are kept to their own precision, so 0.1f reads 0.1 and not 0.10000000149011612.
void Tidy(Json& j) {
  // The narrowing also hits values that were doubles: 1234.56789 becomes 1234.568. Integers,
  // strings and booleans pass through untouched.
  if (j.is_number_float()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g",
                  static_cast<double>(static_cast<float>(j.get<double>())));
    j = std::strtod(buf, nullptr);
  } else if (j.is_structured()) {
    for (auto& v : j) Tidy(v);
  }
}

Json TidyNumber(float f) {
  Json j = f;
  Tidy(j);
  return j;
}

Json Vec(Vec3 v) {
  Json out = Json::array({v.x, v.y, v.z});
  Tidy(out);
  return out;
}

// Degrees to 4 places, so a reader sees 90 and not 89.99999; 359.99997 is 0.
Json Euler(Vec3 e) {
  Json out = Json::array();
  for (float f : {e.x, e.y, e.z}) {
    // Rounding has to come before the test against 360: 359.99997 is still below 360 and only
    // reaches it once rounded.
    double d = std::round(static_cast<double>(f) * 1e4) / 1e4;
    out.push_back(d >= 360 ? 0.0 : d);
  }
  return out;
}

Json Id(const GameObject* go) { return go ? Json(go->id()) : Json(nullptr); }

Json Ids(const game::GameModel::RowList& list) {
  Json out = Json::array();
  // A dead reference keeps its place as null, so an index here matches the index in the game's own
  // list.
  for (const auto& ref : list) out.push_back(Id(ref.get()));
  return out;
}

Json Model() {
  const auto& m = game::GameModel::GetInstance();
  Json map = Json::array(), zombies = Json::array(), bullets = Json::array();
  for (int r = 0; r < game::GameModel::ROWS; ++r) {
    Json row = Json::array();
    for (const auto& cell : m.map[static_cast<size_t>(r)]) row.push_back(Id(cell.get()));
    map.push_back(std::move(row));
    zombies.push_back(Ids(m.zombieList[static_cast<size_t>(r)]));
    bullets.push_back(Ids(m.bulletList[static_cast<size_t>(r)]));
  }
  // The braces make a JSON object because each element is a pair led by a string; an element of
  // another shape would turn the whole value into an array.
  return {{"sun", m.sun},
          {"inDay", m.inDay},
          {"map", std::move(map)},
          {"zombieList", std::move(zombies)},
          {"bulletList", std::move(bullets)}};
}

Json ObjectJson(const GameObject& go) {
  const Transform& t = go.transform();
  Json components = Json::array();
  for (const auto& c : go.components()) {
    Json cj = {{"type", c->Type().name}, {"enabled", c->enabled()}};
    // Fields share one object with "type" and "enabled", so a field with either name would
    // overwrite that entry.
    for (const auto& f : c->Type().fields) cj[f.name] = f.write(*c);
    Tidy(cj);
    components.push_back(std::move(cj));
  }
  return {{"id", go.id()},
          {"name", go.name},
          {"tag", go.tag},
          {"active", go.activeSelf()},
          {"activeInHierarchy", go.activeInHierarchy()},
          {"parent", Id(t.parent())},
          {"position", Vec(t.position())},
          {"rotation", Euler(t.eulerAngles())},
          {"scale", Vec(t.localScale)},
          {"components", std::move(components)}};
}

const char* ActionName(AudioEvent::Kind k) {
  switch (k) {
    case AudioEvent::Kind::Play:
      return "play";
    case AudioEvent::Kind::Pause:
      return "pause";
    case AudioEvent::Kind::Stop:
      return "stop";
  }
  return "?";
}

// Microsecond steps, so 0.1 + 0.2 reads 0.3. Tidy would keep only seven digits in all and cut
// 12345.678901 to 12345.68.
double Seconds(double s) { return std::round(s * 1e6) / 1e6; }

}  // namespace

Json Snapshot(const Engine& engine) {
  const TimeState& time = engine.time();
  Json store = Json::object();
  for (const auto& [key, value] : PlayerPrefs::Current().values()) store[key] = value;

  Json objects = Json::array();
  for (const GameObject* go : engine.objects()) {
    // Inactive objects stay in, told apart by their two active flags.
    if (!go->IsDestroying()) objects.push_back(ObjectJson(*go));
  }

  Json audio = Json::array();
  // With no audio system the array stays empty, but the key is still written.
  if (const AudioSystem* sys = AudioSystem::Get()) {
    for (const auto& e : sys->events()) {
      audio.push_back({{"time", Seconds(e.time)},
                       {"action", ActionName(e.kind)},
                       {"clip", e.clip},
                       {"loop", e.loop},
                       {"kind", e.music ? "music" : "sound"}});
    }
  }

  Json out = {{"time", Seconds(time.time)},
              {"unscaledTime", Seconds(time.unscaledTime)},
              {"frame", time.frameCount},
              {"scene", engine.activeScene()},
              {"timeScale", TidyNumber(time.timeScale)},
              {"model", Model()},
              {"store", std::move(store)},
              {"objects", std::move(objects)},
              {"log", Log::Lines()},
              {"audio", std::move(audio)}};
  // Unlike "audio", the "render" key is missing altogether until a frame has been drawn.
  if (const RenderWorld* world = RenderWorld::Get(); world && world->lastFrame) {
    const FrameStats& f = *world->lastFrame;
    out["render"] = {{"drawCalls", f.drawCalls}, {"quads", f.quads}, {"textures", f.textures}};
  }
  return out;
}

std::string WriteJsonFile(const std::string& file, const Json& j) {
  // Text from scripts and logs may hold bytes that are not UTF-8: they are written as U+FFFD
  // rather than ending the dump.
  std::string why =
      WriteFileAtomically(file, j.dump(1, ' ', false, Json::error_handler_t::replace) + "\n");
  if (why.empty()) return why;
  // The tree was built before the write, so this failure line is not in the dump it concerns.
  why = "dump " + file + ": " + why;
  Log::Write(why);
  return why;
}

}  // namespace app
