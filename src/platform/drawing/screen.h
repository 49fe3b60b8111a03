// The drawable area in pixels; set by the backend (window size, or --size when headless).
// changes() counts the sizes set that differed from the one before, so a component can notice a
// resize with one compare per frame.
#pragma once

namespace lg {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static int changes() { return changes_; }
  static void SetSize(int w, int h) {
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    ++changes_;
  }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
  static inline int changes_ = 0;
};

}  // namespace lg
