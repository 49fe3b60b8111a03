// The display interface of every plant and zombie object: transparency and drawing order of
// its sprites. Not a component itself: implementers derive from lg::Component and this, and
// callers that only hold the object find it with GetComponent<SpriteDisplay>().
#pragma once

namespace game {

class SpriteDisplay {
 public:
  virtual ~SpriteDisplay() = default;
  virtual void SetAlpha(float a) = 0;
  virtual void SetOrder(int order) = 0;
  // Row r draws in the band (r + 1) × 1000, so lower rows cover the rows above them.
  virtual void SetOrderByRow(int row) = 0;

  static constexpr int RowBand(int row) { return (row + 1) * 1000; }
};

}  // namespace game
