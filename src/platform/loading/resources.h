// Resources by name: text from assets/text/NAME.json, and a record (or a list of records)
// filled from it by member name (missing members keep their values, unknown ones are ignored).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/loading/asset_database.h"
#include "platform/loading/asset_json.h"
#include "platform/loading/reflect.h"

namespace lg {

class Resources {
 public:
  // The file's text; nullopt (and one log line) when there is none.
  static std::optional<std::string> LoadText(std::string_view name);

  // Fills `out` from text resource NAME through its Codec: a described record, or a vector or
  // array of them. False when there is no such text; throws AssetError when it cannot be read.
  template <class T>
  static bool Load(std::string_view name, T& out) {
    std::string file;
    auto text = Read(name, file);
    if (!text) return false;
    ReadContext ctx;
    ctx.file = file;
    ctx.strict = false;
    Json j = ParseAssetJson(*text, file);
    Codec<T>::Read(out, j, ctx);
    return true;
  }

 private:
  static std::optional<std::string> Read(std::string_view name, std::string& file);
};

}  // namespace lg
