/*
 * Loads sprites and materials by name, turns a sprite and its material into a world-space quad,
 * and gathers the live renderers into one sorted draw list. Sprite::Load and Material::Load each
 * keep a cache tied to the asset database's generation and start it afresh when that number
 * changes. Renderers enter the RenderWorld's lists in Awake and leave them in OnDestroy, and
 * DrawList filters and sorts those lists on each call. The codecs at the end connect asset names
 * in JSON to the same two loaders.
 */
#include "platform/drawing/render.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/drawing/raster_size.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/asset_json.h"

namespace lg {

LG_REGISTER_COMPONENT(SpriteRenderer);
LG_REGISTER_COMPONENT(TextRenderer);

namespace {

const ModuleRegistrar kRegistrar(90, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<RenderWorld>();
});

// ---- image sizes without an image library ---------------------------------------------------

// The rasteriser sorts each gradient's stops as they come, at a cost that grows with their
// square: a picture with more than this many is refused.
constexpr size_t kMaxGradientStops = 1024;

// Counts the text `<stop` wherever it occurs, without parsing, and gives up at the 1025th. `why`
// is written only when the answer is true.
bool TooManyStops(std::string_view svg, std::string& why) {
  size_t stops = 0;
  for (size_t at = svg.find("<stop"); at != std::string_view::npos;
       at = svg.find("<stop", at + 5)) {
    if (++stops > kMaxGradientStops) {
      why = "more than " + std::to_string(kMaxGradientStops) + " gradient stops";
      return true;
    }
  }
  return false;
}

bool PngSize(const std::filesystem::path& file, float& w, float& h) {
  // 24 bytes reach just far enough: the signature (8), the first chunk's length (4), its type IHDR
  // (4), then width and height at offsets 16 and 20, both big-endian.
  auto head = AssetDatabase::ReadFile(file, 24);
  unsigned char b[24] = {};
  if (!head || head->size() < sizeof b) return false;
  std::memcpy(b, head->data(), sizeof b);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  auto be32 = [](const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  w = static_cast<float>(be32(b + 16));
  h = static_cast<float>(be32(b + 20));
  return w > 0 && h > 0;
}

struct SpriteMeta {
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  static void Describe(RecordBuilder<SpriteMeta>& b) {
    b.field("pixelsPerUnit", &SpriteMeta::pixelsPerUnit);
    b.field("pivot", &SpriteMeta::pivot);
  }
};

void ReadSidecar(Sprite& s, const std::filesystem::path& file) {
  ReadContext ctx;
  ctx.file = AssetDatabase::Display(file);
  Json j = ReadAssetJson(file, ctx.file);
  SpriteMeta meta;
  Codec<SpriteMeta>::Read(meta, j, ctx);
  // Sprite::worldWidth and worldHeight divide by this value. Written as a negation so that NaN is
  // refused too.
  if (!(meta.pixelsPerUnit > 0)) {
    ctx.Push("pixelsPerUnit");
    ctx.Fail("must be above 0");
  }
  s.pixelsPerUnit = meta.pixelsPerUnit;
  s.pivot = meta.pivot;
}

// Renderers hold bare Sprite pointers, so a sprite replaced by a generation change moves to
// `retired` instead of being destroyed. Moving the unique_ptr leaves the Sprite at its address.
struct SpriteCache {
  uint64_t generation = 0;
  std::unordered_map<std::string, std::unique_ptr<Sprite>> byName;
  std::vector<std::unique_ptr<Sprite>> retired;  // still pointed to by older renderers
};

SpriteCache& Sprites() {
  static SpriteCache cache;
  return cache;
}

// Gives a sprite even when the picture is missing or unreadable; only a bad sidecar makes it
// throw. Load caches the placeholder as well, so its log line appears once per name until the
// generation changes.
std::unique_ptr<Sprite> MakeSprite(const std::string& name) {
  auto s = std::make_unique<Sprite>();
  s->name = name;
  auto& db = AssetDatabase::Instance();
  auto file = db.Find("sprites", name, {".svg", ".png"});
  float w = 0, h = 0;
  bool sized = false;
  std::string why = "cannot read the picture's size";
  if (file) {
    if (file->extension() == ".svg") {
      auto text = AssetDatabase::ReadWhole(*file, kSpriteLimit, why);
      // Dropping the text sends the picture down the placeholder path, with the reason
      // TooManyStops left in `why`.
      if (text && TooManyStops(*text, why)) text.reset();
      sized = text && SvgSize(*text, w, h);
      if (text && !sized) why = "cannot read the picture's size";
    } else {
      sized = PngSize(*file, w, h);
    }
  }
  if (!sized) {
    Log::Write(file ? AssetDatabase::Display(*file) + ": " + why +
                          "; drawing a placeholder for sprite `" + name + "`"
                    : "sprite `" + name + "` not found (sprites/" + name +
                          ".svg or .png); drawing a placeholder");
    s->missing = true;
    s->width = s->height = 100;  // 1×1 world unit at 100 pixels per unit
    return s;
  }
  s->file = *file;
  s->width = static_cast<int>(std::lround(w));
  s->height = static_cast<int>(std::lround(h));
  // Read only once the picture has a size, so a bad sidecar beside a missing picture raises no
  // error.
  if (auto sidecar = db.Find("sprites", name, {".sprite.json"})) ReadSidecar(*s, *sidecar);
  return s;
}

// ---- materials ------------------------------------------------------------------------------

struct PropertyTable {
  // `ids` maps a name to its index in `names`, and `names` maps it back for
  // Codec<Material>::Write. Entries are not removed, so an id stays good for the whole run, across
  // asset folder changes too.
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
PropertyTable& Properties() {
  static PropertyTable t;
  return t;
}

// Has no list of retired entries, unlike SpriteCache: a generation change destroys the old
// materials, so whoever keeps one has to hold a copy.
struct MaterialCache {
  uint64_t generation = 0;
  std::unordered_map<std::string, std::unique_ptr<Material>> byName;
};
MaterialCache& Materials() {
  static MaterialCache cache;
  return cache;
}

// The position of the matching name becomes the enum value. There is nothing to return after the
// loop, so this relies on ctx.Fail not coming back.
template <class E, size_t N>
E ReadName(const Json& j, ReadContext& ctx, const char* const (&names)[N], const char* what) {
  if (j.is_string()) {
    for (size_t i = 0; i < N; ++i) {
      if (j.get<std::string>() == names[i]) return static_cast<E>(i);
    }
  }
  // `what` brings its own leading space, which makes the message read: expected one of "left",
  // "center", "right", got ...
  std::string expected = what;
  for (size_t i = 0; i < N; ++i) expected += std::string(i ? ", \"" : " \"") + names[i] + "\"";
  ctx.Fail("expected" + expected + ", got " +
           (j.is_string() ? "\"" + j.get<std::string>() + "\"" : std::string(JsonTypeName(j))));
}

// The order in these three tables must match the order of the enumerators in Material::Kind,
// Material::Direction and TextAlignment, because ReadName casts the index. A new enumerator needs
// its name at the same place.
constexpr const char* kKinds[] = {"sprite", "fill"};
constexpr const char* kDirections[] = {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
constexpr const char* kAlignments[] = {"left", "center", "right"};

// Adds to what the material already holds: a name that is present gets the new value and the
// others stay. Codec<Material>::Read depends on this to lay overrides over a loaded material.
void ReadFloats(Material& m, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) ctx.Expected("an object of named numbers", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    ctx.Push(it.key());
    float v = 0;
    Codec<float>::Read(v, it.value(), ctx);
    m.SetFloat(Material::PropertyToID(it.key()), v);
    ctx.Pop();
  }
}

std::unique_ptr<Material> ParseMaterial(const std::string& name,
                                        const std::filesystem::path& file) {
  ReadContext ctx;
  ctx.file = AssetDatabase::Display(file);
  Json j = ReadAssetJson(file, ctx.file);
  if (!j.is_object()) ctx.Expected("an object", j);
  auto m = std::make_unique<Material>();
  m->name = name;
  // Fields may come in any order and each may be left out, which keeps the Material default. An
  // unknown key is an error, so a misspelt field does not pass unnoticed.
  for (auto it = j.begin(); it != j.end(); ++it) {
    ctx.Push(it.key());
    if (it.key() == "shader") {
      m->kind = ReadName<Material::Kind>(it.value(), ctx, kKinds, " one of");
    } else if (it.key() == "direction") {
      m->direction = ReadName<Material::Direction>(it.value(), ctx, kDirections, " one of");
    } else if (it.key() == "floats") {
      ReadFloats(*m, it.value(), ctx);
    } else {
      ctx.Fail("unknown field (known: shader, direction, floats)");
    }
    ctx.Pop();
  }
  return m;
}

}  // namespace

// ---- Sprite -------------------------------------------------------------------------------

const Sprite* Sprite::Load(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& cache = Sprites();
  uint64_t gen = AssetDatabase::Instance().generation();
  if (cache.generation != gen) {
    // The old sprites must be moved out before the clear below, which would otherwise destroy
    // objects that renderers still point to.
    for (auto& [n, s] : cache.byName) cache.retired.push_back(std::move(s));
    cache.byName.clear();
    cache.generation = gen;
  }
  std::string key(name);
  auto it = cache.byName.find(key);
  if (it != cache.byName.end()) return it->second.get();
  auto sprite = MakeSprite(key);  // may throw on a malformed sidecar; nothing is cached then
  // Taken before the unique_ptr is moved into the map. The Sprite itself stays where it is, also
  // when the map later rehashes.
  const Sprite* out = sprite.get();
  cache.byName.emplace(std::move(key), std::move(sprite));
  return out;
}

// Frees only the replaced sprites; those in the current cache remain valid.
void Sprite::FreeReplaced() { Sprites().retired.clear(); }

// ---- Material -----------------------------------------------------------------------------

int Material::PropertyToID(std::string_view property) {
  auto& t = Properties();
  std::string key(property);
  auto it = t.ids.find(key);
  if (it != t.ids.end()) return it->second;
  // The id is the index the name is about to get, so the push below has to follow directly. The
  // key is copied into `names` first and moved into `ids` second, since after the move its text is
  // gone.
  int id = static_cast<int>(t.names.size());
  t.names.push_back(key);
  t.ids.emplace(std::move(key), id);
  return id;
}

float Material::GetFloat(int id, float fallback) const {
  for (const auto& [k, v] : floats) {
    if (k == id) return v;
  }
  return fallback;
}

// Replaces in place or appends, so an id set through here appears at most once and the first match
// in GetFloat is the only one.
void Material::SetFloat(int id, float value) {
  for (auto& [k, v] : floats) {
    if (k == id) {
      v = value;
      return;
    }
  }
  floats.emplace_back(id, value);
}

float Material::fillFraction() const {
  static const int kProgress = PropertyToID("_Progress");
  // A fill material that sets no _Progress counts as full, and a value outside 0 to 1 is clamped,
  // so the clipped edge in MakeSpriteQuad cannot leave the sprite's rectangle.
  return kind == Kind::Fill ? Mathf::Clamp01(GetFloat(kProgress, 1)) : 1.0f;
}

const Material& Material::Load(std::string_view name) {
  // The reference returned points to a heap object, so loading further materials does not move it.
  // When ParseMaterial throws, nothing is cached and the next call reads the file again.
  auto& cache = Materials();
  uint64_t gen = AssetDatabase::Instance().generation();
  if (cache.generation != gen) {
    cache.byName.clear();
    cache.generation = gen;
  }
  std::string key(name);
  auto it = cache.byName.find(key);
  if (it != cache.byName.end()) return *it->second;
  auto file = AssetDatabase::Instance().Find("materials", name, {".material.json"});
  if (!file) {
    throw AssetError("materials/" + key + ".material.json: not found in any asset folder");
  }
  auto m = ParseMaterial(key, *file);
  const Material& out = *m;
  cache.byName.emplace(std::move(key), std::move(m));
  return out;
}

// Builds the rectangle in the sprite's own space with the pivot at the origin, moves one edge
// inwards for a fill, and only then applies the transform. Clipping before the transform makes the
// fill turn and mirror with the object.
SpriteQuad MakeSpriteQuad(const Sprite& sprite, const Affine& m, const Material& material) {
  const float w = sprite.worldWidth(), h = sprite.worldHeight();
  const float x0 = -sprite.pivot.x * w, y0 = -sprite.pivot.y * h, x1 = x0 + w, y1 = y0 + h;
  SpriteQuad q;
  q.fill = material.fillFraction();
  q.direction = material.direction;
  float xa = x0, xb = x1, ya = y0, yb = y1;
  // A 200 × 100 sprite at 100 pixels per unit with a centred pivot spans x from -1 to 1. With
  // rightToLeft and _Progress 0.25, xa becomes 1 - 0.25 × 2 = 0.5, so the right quarter remains.
  if (material.kind == Material::Kind::Fill) {
    switch (material.direction) {
      case Material::Direction::LeftToRight:
        xb = x0 + q.fill * w;
        break;
      case Material::Direction::RightToLeft:
        xa = x1 - q.fill * w;
        break;
      case Material::Direction::BottomToTop:
        yb = y0 + q.fill * h;
        break;
      case Material::Direction::TopToBottom:
        ya = y1 - q.fill * h;
        break;
    }
  }
  // Texture coordinates come from the clipped edge itself, so the picture is cropped and not
  // squeezed: the edge at 0.5 above gives u = 1.5 / 2 = 0.75. The checks cover a side of zero,
  // which MakeSprite produces when an SVG side is below half a unit and rounds down.
  auto u = [&](float x) { return w > 0 ? (x - x0) / w : 0.0f; };
  auto v = [&](float y) { return h > 0 ? 1.0f - (y - y0) / h : 0.0f; };
  const float full[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const float shown[4][2] = {{xa, ya}, {xb, ya}, {xb, yb}, {xa, yb}};
  for (size_t i = 0; i < 4; ++i) {
    q.corners[i] = m.Point({full[i][0], full[i][1], 0});
    q.visible[i] = m.Point({shown[i][0], shown[i][1], 0});
    q.uv[i] = {u(shown[i][0]), v(shown[i][1])};
  }
  return q;
}

// ---- renderers ----------------------------------------------------------------------------

void SpriteRenderer::Describe(TypeBuilder& t) {
  t.field("sprite", &SpriteRenderer::sprite);
  t.field("color", &SpriteRenderer::color);
  t.field("sortingOrder", &SpriteRenderer::sortingOrder);
  t.field("material", &SpriteRenderer::material);
}

SpriteQuad SpriteRenderer::Quad() const {
  // Dereferences the sprite unchecked. Renderers taken from DrawList had one when the list was
  // built.
  return MakeSpriteQuad(*sprite, transform().localToWorld(), material);
}

// Order does not matter in these lists: the draw list sorts.
void SpriteRenderer::Awake() {
  if (auto* w = RenderWorld::Get())
    ListAdd(w->sprites, this, [](SpriteRenderer* r) -> uint32_t& { return r->listPlace_; });
}
void SpriteRenderer::OnDestroy() {
  // Get returns null when there is no current engine, and then there is no list to leave. The
  // lambda gives the list helper access to the renderer's stored place, which also has to be kept
  // right for other renderers.
  if (auto* w = RenderWorld::Get())
    ListSwapRemove(w->sprites, this, [](SpriteRenderer* r) -> uint32_t& { return r->listPlace_; });
}

void TextRenderer::Describe(TypeBuilder& t) {
  t.field("text", &TextRenderer::text);
  t.field("fontSize", &TextRenderer::fontSize);
  t.field("color", &TextRenderer::color);
  t.field("sortingOrder", &TextRenderer::sortingOrder);
  t.field("alignment", &TextRenderer::alignment);
}

void TextRenderer::Awake() {
  if (auto* w = RenderWorld::Get())
    ListAdd(w->texts, this, [](TextRenderer* t) -> uint32_t& { return t->listPlace_; });
}
void TextRenderer::OnDestroy() {
  if (auto* w = RenderWorld::Get())
    ListSwapRemove(w->texts, this, [](TextRenderer* t) -> uint32_t& { return t->listPlace_; });
}

// ---- RenderWorld --------------------------------------------------------------------------

RenderWorld* RenderWorld::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<RenderWorld>() : nullptr;
}

// Rebuilds the list in place on each call, so a change to sortingOrder, sprite, text or the
// enabled state shows at the next call without any notice. The items hold bare renderer pointers
// and must not be used after a renderer is destroyed.
const std::vector<DrawItem>& RenderWorld::DrawList() {
  drawList_.clear();
  for (const SpriteRenderer* r : sprites) {
    if (r->sprite && r->isActiveAndEnabled()) {
      drawList_.push_back({r->sortingOrder, r->id(), r, nullptr});
    }
  }
  for (const TextRenderer* t : texts) {
    if (!t->text.empty() && t->isActiveAndEnabled()) {
      drawList_.push_back({t->sortingOrder, t->id(), nullptr, t});
    }
  }
  // Sprites and texts share one order. Ids break ties because std::sort does not keep equal items
  // in place: (order 1, id 7), (0, 9), (0, 4) come out as ids 4, 9, 7.
  std::sort(drawList_.begin(), drawList_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.order < b.order;
  });
  return drawList_;
}

// ---- codecs -------------------------------------------------------------------------------

void Codec<const Sprite*>::Read(const Sprite*& v, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Expected("a sprite name", j);
  try {
    // A missing picture is no error here, as Load answers with a placeholder, and an empty string
    // gives null. A malformed sidecar throws, and is reported again through ctx as a failure of
    // the value being read.
    v = Sprite::Load(j.get<std::string>());
  } catch (const AssetError& e) {
    ctx.Fail(e.what());
  }
}

Json Codec<const Sprite*>::Write(const Sprite* const& v) {
  // A placeholder carries the name that was asked for, so a missing sprite is still written under
  // its own name.
  return v ? Json(v->name) : Json(nullptr);
}

void Codec<Material>::Read(Material& v, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    v = Material{};
    return;
  }
  // Only remembered during the loop and applied after the load, because the assignment from
  // Material::Load replaces all of `v`, floats included.
  const Json* floats = nullptr;
  std::string name;
  if (j.is_string()) {
    name = j.get<std::string>();
  } else if (j.is_object() && j.contains("name") && j["name"].is_string()) {
    name = j["name"].get<std::string>();
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "floats")
        floats = &it.value();
      else if (it.key() != "name")
        ctx.Fail("unknown member `" + it.key() + "` (known: name, floats)");
    }
  } else {
    ctx.Expected("a material name", j);
  }
  try {
    // Copies the cached material, so the overrides below change this field alone and not other
    // users of the same asset.
    v = Material::Load(name);
  } catch (const AssetError& e) {
    ctx.Fail(e.what());
  }
  if (floats) {
    ctx.Push("floats");
    ReadFloats(v, *floats, ctx);
    ctx.Pop();
  }
}

Json Codec<Material>::Write(const Material& v) {
  Json name = v.name.empty() ? Json(nullptr) : Json(v.name);
  // `floats` holds the values from the asset file as well as later changes, so a material whose
  // file sets any is written in the object form even without overrides.
  if (v.floats.empty()) return name;
  Json floats = Json::object();
  const auto& names = Properties().names;
  // Uses the id as an index, so ids in `floats` must come from PropertyToID.
  for (const auto& [id, value] : v.floats) floats[names[static_cast<size_t>(id)]] = value;
  return Json{{"name", name}, {"floats", floats}};
}

void Codec<TextAlignment>::Read(TextAlignment& v, const Json& j, ReadContext& ctx) {
  v = ReadName<TextAlignment>(j, ctx, kAlignments, " one of");
}

Json Codec<TextAlignment>::Write(const TextAlignment& v) {
  return kAlignments[static_cast<size_t>(v)];
}

}  // namespace lg
