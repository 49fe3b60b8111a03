// The start labels as the build renders them: their ellipsis is six round dots apart from one
// another, not a bar of outlines run together.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

bool IsFill(const std::array<int, 4>& p) {  // the labels' yellow
  return p[3] > 200 && std::abs(p[0] - 255) < 40 && std::abs(p[1] - 222) < 40 &&
         std::abs(p[2] - 74) < 60;
}

struct Span {
  int from, to;  // x, inclusive
};

TEST(LabelSprites, StartLabelsEndInSixSeparateRoundDots) {
  for (const char* name : {"label_ready_0", "label_ready_1"}) {
    SCOPED_TRACE(name);
    sdl::Image img;
    ASSERT_TRUE(sdl::LoadImage(
        (fs::path(LAWNGUARD_GENERATED_ASSETS) / "sprites" / (std::string(name) + ".png")).string(),
        img));
    // The dots sit right of the two characters.
    const int x0 = img.width / 2;
    std::vector<Span> best;
    int bestY = 0;
    for (int y = 0; y < img.height; ++y) {
      std::vector<Span> runs;
      for (int x = x0; x < img.width; ++x) {
        if (!IsFill(img.At(x, y))) continue;
        if (!runs.empty() && runs.back().to == x - 1) {
          runs.back().to = x;
        } else {
          runs.push_back({x, x});
        }
      }
      auto cover = [](const std::vector<Span>& r) {
        int n = 0;
        for (const Span& s : r) n += s.to - s.from + 1;
        return n;
      };
      // Through the dots' middle: most runs, then widest.
      if (runs.size() > best.size() || (runs.size() == best.size() && cover(runs) > cover(best))) {
        best = runs;
        bestY = y;
      }
    }
    ASSERT_EQ(best.size(), 6u);
    for (size_t i = 0; i < best.size(); ++i) {
      // Round: as tall through its middle as it is wide.
      const int cx = (best[i].from + best[i].to) / 2;
      int top = bestY, bottom = bestY;
      while (top > 0 && IsFill(img.At(cx, top - 1))) --top;
      while (bottom + 1 < img.height && IsFill(img.At(cx, bottom + 1))) ++bottom;
      const int w = best[i].to - best[i].from + 1, h = bottom - top + 1;
      EXPECT_NEAR(h, w, 0.2 * w) << "dot " << i;
      if (i == 0) continue;
      // Clear ground between two dots: their outlines do not meet.
      bool gap = false;
      for (int x = best[i - 1].to; x < best[i].from; ++x) gap = gap || img.At(x, bestY)[3] < 64;
      EXPECT_TRUE(gap) << "dots " << i - 1 << " and " << i << " run together";
    }
  }
}

}  // namespace
}  // namespace lg
