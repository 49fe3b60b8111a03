// The drawing model: sprites, materials, sprite and text renderers. Backends read it to draw;
// the game writes it. Drawing sorts by sortingOrder (ties: creation order) and applies each
// object's full world transform, so a 180° turn about y mirrors a sprite.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace lg {

// A picture from assets/sprites/NAME.svg|png with its pixels-per-unit and pivot (normalised,
// (0,0) bottom-left), from the optional sidecar NAME.sprite.json. Sprites live for the run.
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

  // Cached by name. A missing sprite gives a placeholder (drawn as a visible box) and one log line.
  static const Sprite* Load(std::string_view name);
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

  // assets/materials/NAME.material.json; throws AssetError when missing or malformed.
  static const Material& Load(std::string_view name);
};

class SpriteRenderer : public Component {
  LG_COMPONENT(SpriteRenderer)
 public:
  static void Describe(TypeBuilder& t);
  const Sprite* sprite = nullptr;
  Color color;
  int sortingOrder = 0;
  Material material;  // this renderer's own instance

  void Awake() override;
  void OnDestroy() override;
};

class TextRenderer : public Component {
  LG_COMPONENT(TextRenderer)
 public:
  enum class Alignment { Left, Center, Right };
  static void Describe(TypeBuilder& t);
  std::string text;
  int fontSize = 40;  // pixels at 100 pixels per world unit: 40 is 0.4 world units high
  Color color;
  int sortingOrder = 0;
  Alignment alignment = Alignment::Center;

  void Awake() override;
  void OnDestroy() override;
};

// The renderers of the running engine, in creation order; what backends draw from.
class RenderWorld : public EngineModule {
 public:
  static RenderWorld* Get();
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextRenderer*> texts;
};

template <>
struct Codec<const Sprite*> {
  static void Read(const Sprite*& v, const Json& j, ReadContext& ctx);
  static Json Write(const Sprite* const& v);
};
template <>
struct Codec<Material> {
  static void Read(Material& v, const Json& j, ReadContext& ctx);
  static Json Write(const Material& v);
};

}  // namespace lg
