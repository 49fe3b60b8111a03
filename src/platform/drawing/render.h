// The drawing model: sprites, materials, sprite and text renderers. Backends read it to draw;
// the game writes it. Drawing sorts by sortingOrder (ties: creation order) and applies each
// object's full world transform, so a 180° turn about y mirrors a sprite.
//
// What a backend reads, once per drawn frame after Engine::Step():
//  - RenderWorld::Get()->DrawList(): visible sprite and text renderers in draw order.
//  - For a sprite item: SpriteRenderer::Quad() (world corners, texture coordinates of the visible
//    part, fill fraction) and `color`; Sprite::file / missing / texture (the backend's cache).
//  - For a text item: TextRenderer text (rich text, see rich_text.h), fontSize, colour,
//    alignment, and transform().localToWorld() for placement.
//  - Camera::main() (camera.h) to go from world to screen.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace lg {

class Camera;

// A picture from assets/sprites/NAME.svg|png with its pixels-per-unit and pivot (normalised,
// (0,0) bottom-left), from the optional sidecar NAME.sprite.json. Sprites live for the run:
// when the asset folders change, a new lookup makes a new Sprite and old pointers stay valid.
struct Sprite {
  std::string name;
  std::filesystem::path file;  // empty for the placeholder of a missing sprite
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  int width = 0, height = 0;  // in source pixels (SVG user units)
  bool missing = false;
  mutable void* texture = nullptr;  // the backend's cache

  float worldWidth() const { return static_cast<float>(width) / pixelsPerUnit; }
  float worldHeight() const { return static_cast<float>(height) / pixelsPerUnit; }

  // Cached by name. A missing sprite gives a placeholder (1×1 world unit, drawn as a visible box)
  // and one log line per name. A malformed sidecar throws AssetError. Empty name: nullptr.
  static const Sprite* Load(std::string_view name);
  // Frees the sprites that a change of asset folders replaced, which are otherwise kept for
  // the whole run. Only when nothing can still point at one: between the runs of a tool.
  static void FreeReplaced();
};

// Named float parameters such as "_Progress". Kind "fill" clips the sprite from one end:
// with direction "rightToLeft", _Progress 0.25 shows the right quarter.
struct Material {
  enum class Kind { Sprite, Fill };
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  std::string name;
  Kind kind = Kind::Sprite;
  Direction direction = Direction::LeftToRight;
  std::vector<std::pair<int, float>> floats;

  static int PropertyToID(std::string_view property);  // interned once; use ids per frame
  float GetFloat(int id, float fallback = 0) const;
  void SetFloat(int id, float value);
  float GetFloat(std::string_view property, float fallback = 0) const {
    return GetFloat(PropertyToID(property), fallback);
  }
  void SetFloat(std::string_view property, float value) { SetFloat(PropertyToID(property), value); }
  // The shown part of a fill material (_Progress clamped to [0, 1]); 1 for other kinds.
  float fillFraction() const;

  // assets/materials/NAME.material.json; throws AssetError when missing or malformed. The
  // reference is valid until the asset folders change: copy what you keep.
  static const Material& Load(std::string_view name);
};

// A sprite's quad in world space. Corners run bottom-left, bottom-right, top-right, top-left of
// the sprite's own rectangle (before the transform), so a mirrored object has them mirrored too.
struct SpriteQuad {
  std::array<Vec3, 4> corners;  // the whole sprite
  std::array<Vec3, 4> visible;  // the part a fill material leaves; == corners otherwise
  std::array<Vec2, 4> uv;       // texture coordinates of `visible`: u right, v down from the top
  float fill = 1;               // the shown fraction (1 unless a fill material)
  Material::Direction direction = Material::Direction::LeftToRight;
};

// The pure geometry: the sprite's rectangle (size and pivot) through `localToWorld`, clipped by
// the material's fill.
SpriteQuad MakeSpriteQuad(const Sprite& sprite, const Affine& localToWorld,
                          const Material& material);

class SpriteRenderer : public Component {
  LG_COMPONENT(SpriteRenderer)
 public:
  static void Describe(TypeBuilder& t);
  const Sprite* sprite = nullptr;  // null draws nothing
  Color color;
  int sortingOrder = 0;
  Material material;  // this renderer's own instance

  SpriteQuad Quad() const;  // needs a sprite

  void Awake() override;
  void OnDestroy() override;

 private:
  uint32_t listPlace_ = kUnlisted;  // in RenderWorld::sprites
};

enum class TextAlignment { Left, Center, Right };

class TextRenderer : public Component {
  LG_COMPONENT(TextRenderer)
 public:
  using Alignment = TextAlignment;
  static void Describe(TypeBuilder& t);
  std::string text;   // may hold rich-text tags
  int fontSize = 40;  // pixels at 100 pixels per world unit: 40 is 0.4 world units high
  Color color;
  int sortingOrder = 0;
  // Horizontally about the object's position (left: text starts there); vertically centred.
  Alignment alignment = Alignment::Center;

  void Awake() override;
  void OnDestroy() override;

 private:
  uint32_t listPlace_ = kUnlisted;  // in RenderWorld::texts
};

struct DrawItem {
  int sortingOrder = 0;
  uint64_t order = 0;                      // creation order of the renderer, for ties
  const SpriteRenderer* sprite = nullptr;  // exactly one of sprite / text is set
  const TextRenderer* text = nullptr;
};

// What a drawn frame cost: draw calls (runs of quads on one texture, each one batch for a GPU),
// quads, and the distinct textures they read. A software target counts the batches a GPU
// would make, so a headless screenshot reports what a window does.
struct FrameStats {
  int drawCalls = 0;
  int quads = 0;
  int textures = 0;
};

// The renderers and cameras of the running engine; what backends draw from.
class RenderWorld : public EngineModule {
 public:
  static RenderWorld* Get();             // null without a running engine
  std::optional<FrameStats> lastFrame;   // the backend's last drawn frame; empty until one is
  std::vector<SpriteRenderer*> sprites;  // registered in Awake, unordered
  std::vector<TextRenderer*> texts;
  std::vector<Camera*> cameras;  // in creation order

  // Enabled renderers on active objects (sprites that have a sprite, texts that have text),
  // sorted by sortingOrder, ties by creation order. Valid until the next call; no allocation
  // once the list has grown to its size.
  const std::vector<DrawItem>& DrawList();

 private:
  std::vector<DrawItem> drawList_;
};

template <>
struct Codec<const Sprite*> {
  static void Read(const Sprite*& v, const Json& j, ReadContext& ctx);
  static Json Write(const Sprite* const& v);
};
// A material by asset name (copied into the field), or {"name": N, "floats": {...}} to override
// parameters; null leaves the default sprite material. Dumps write the name, plus the floats.
template <>
struct Codec<Material> {
  static void Read(Material& v, const Json& j, ReadContext& ctx);
  static Json Write(const Material& v);
};
// "left", "center", "right".
template <>
struct Codec<TextAlignment> {
  static void Read(TextAlignment& v, const Json& j, ReadContext& ctx);
  static Json Write(const TextAlignment& v);
};

}  // namespace lg
