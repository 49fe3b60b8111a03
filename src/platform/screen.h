// The drawable area in pixels; set by the backend (window size, or --size when headless).
#pragma once

namespace lg {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
  }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
};

}  // namespace lg
