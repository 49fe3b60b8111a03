// The state dump of a headless run (--dump FILE). One snapshot is
//   {"time": game seconds, "unscaledTime": seconds, "frame": N, "scene": "Stage1",
//    "timeScale": 1,
//    "model": {"sun": 150, "inDay": true,
//              "map": [[id|null × 9] × 5],            rows top to bottom, columns left to right
//              "zombieList": [[id|null, …] × 5],      null: an entry whose object is gone
//              "bulletList": [[id|null, …] × 5]},
//    "store": {"Level": 2},
//    "objects": [{"id", "name", "tag", "active" (its own flag), "activeInHierarchy",
//                 "parent": id|null, "position": [x,y,z] world, "rotation": [x,y,z] world euler
//                 degrees, "scale": [x,y,z] local,
//                 "components": [{"type", "enabled", "<field>": value, …}]}, …]  creation order
//    "log": ["line", …],                               every log line of the run so far
//    "audio": [{"time", "action": "play"|"pause"|"stop", "clip", "loop",
//               "kind": "music"|"sound"}, …],
//    "render": {"drawCalls": N, "quads": M, "textures": T}}  the last frame drawn (a
//                                                         screenshot, or a window's), if any
// Component fields are written by their codecs: references as object ids ({"object": id,
// "component": type} for a component), templates and assets by name.
// Without --dump-at the file holds one snapshot taken at the end; with --dump-at it holds
// {"dumps": [snapshot, …]}, one per --dump-at time that the run reached, in time order.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/loading/reflect.h"

namespace app {

lg::Json Snapshot(const lg::Engine& engine);
// Writes through a temporary file so a reader never sees half a dump. Empty on success, else
// one line naming the file and why (also logged); no temporary file is left behind.
std::string WriteJsonFile(const std::string& file, const lg::Json& j);

}  // namespace app
