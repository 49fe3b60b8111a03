// Checks the hand-written sprite art under assets/sprites against what the SVG loader
// (nanosvg) can draw and what the engine expects from sprite sidecars.

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const fs::path kSprites = fs::path(LAWNGUARD_SOURCE_ASSETS) / "sprites";

// A file that cannot be opened gives an empty string and no error; the viewBox and JSON checks
// then fail on the empty text.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Looks only at regular files directly in the folder. The result is sorted because a directory is
// listed in no fixed order, and failures should come in the same order on each machine. A name
// that is nothing but the suffix is left out, so callers can cut the suffix and still have a stem.
std::vector<fs::path> filesEndingWith(const std::string& suffix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(kSprites)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      out.push_back(e.path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Value of attribute `name` on the root <svg> element, if present.
std::optional<std::string> rootAttribute(const std::string& svg, const std::string& name) {
  // This is a text search, not an XML parser: the tag ends at the first '>', and an attribute
  // needs a space before it and double quotes around its value.
  const auto open = svg.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  const auto close = svg.find('>', open);
  const std::string tag = svg.substr(open, close - open);
  // The leading space keeps a name from matching the end of a longer one: "width" must not find
  // stroke-width="2".
  const std::string key = " " + name + "=\"";
  const auto at = tag.find(key);
  if (at == std::string::npos) return std::nullopt;
  const auto start = at + key.size();
  const auto end = tag.find('"', start);
  if (end == std::string::npos) return std::nullopt;
  return tag.substr(start, end - start);
}

// "minx miny w h" with w, h > 0, separated by spaces and/or commas.
std::optional<std::array<double, 4>> parseViewBox(std::string text) {
  // With commas turned into spaces, "0,0 100,50" and "0 0 100 50" both read as 0, 0, 100, 50.
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream in(text);
  std::array<double, 4> v{};
  for (double& x : v) {
    if (!(in >> x)) return std::nullopt;
  }
  // Anything left after the fourth number, such as a fifth number or a unit, makes the box
  // malformed.
  std::string rest;
  if (in >> rest) return std::nullopt;
  if (!(v[2] > 0 && v[3] > 0)) return std::nullopt;
  return v;
}

// The defaults apply to a picture without a sidecar: 100 pixels to a world unit and the pivot in
// the centre. A sidecar that states these same values therefore compares equal to having none.
struct Sidecar {
  double pixelsPerUnit = 100;
  std::array<double, 2> pivot{0.5, 0.5};
};

// A missing file, a missing attribute and a malformed box all give an empty result; the caller
// reports them as one failure.
std::optional<std::array<double, 4>> viewBoxOf(const std::string& stem) {
  const fs::path p = kSprites / (stem + ".svg");
  if (!fs::exists(p)) return std::nullopt;
  const auto box = rootAttribute(readFile(p), "viewBox");
  return box ? parseViewBox(*box) : std::nullopt;
}

// A missing sidecar is fine and gives the defaults, but one that exists must hold both fields:
// at() throws on a missing key, which fails the test.
Sidecar sidecarOf(const std::string& stem) {
  Sidecar s;
  const fs::path p = kSprites / (stem + ".sprite.json");
  if (!fs::exists(p)) return s;
  const auto j = nlohmann::json::parse(readFile(p));
  s.pixelsPerUnit = j.at("pixelsPerUnit").get<double>();
  s.pivot = {j.at("pivot")[0].get<double>(), j.at("pivot")[1].get<double>()};
  return s;
}

// Helpers below use ASSERT_* so one broken file stops only its own checks.
void expectWellFormedRoot(const fs::path& p) {
  const std::string text = readFile(p);
  const auto box = rootAttribute(text, "viewBox");
  ASSERT_TRUE(box.has_value()) << "root <svg> has no viewBox";
  const auto v = parseViewBox(*box);
  ASSERT_TRUE(v.has_value()) << "malformed viewBox \"" << *box << "\"";
  // The loader rasterises at width x height; any other size than the viewBox would break
  // the 100 units = 1 world unit scale.
  for (auto [attr, expected] : {std::pair{"width", (*v)[2]}, std::pair{"height", (*v)[3]}}) {
    // Width and height may be left out; only a value that is present has to agree with the box.
    // stod reads the leading number, so "100px" counts as 100.
    if (const auto value = rootAttribute(text, attr)) {
      EXPECT_EQ(std::stod(*value), expected) << attr << "=\"" << *value << "\"";
    }
  }
}

TEST(SpriteSvg, RootHasWellFormedViewBoxMatchingItsSize) {
  const auto svgs = filesEndingWith(".svg");
  // Without this check an empty folder would pass, since the loop would have nothing to look at.
  ASSERT_FALSE(svgs.empty()) << "no SVG sprites in " << kSprites;
  for (const auto& p : svgs) {
    SCOPED_TRACE(p.filename().string());
    expectWellFormedRoot(p);
  }
}

// The search covers the raw text, so a tag that is only mentioned in an XML comment counts as used
// too.
TEST(SpriteSvg, UsesOnlyElementsTheLoaderDraws) {
  static const char* const kUnsupported[] = {"<text",     "<use",          "<symbol",  "<filter",
                                             "<clipPath", "<mask",         "<pattern", "<style",
                                             "<image",    "<foreignObject"};
  for (const auto& p : filesEndingWith(".svg")) {
    const std::string text = readFile(p);
    for (const char* tag : kUnsupported) {
      const auto at = text.find(tag);
      // "<textPath" etc. are unsupported too, so a prefix match is what we want.
      EXPECT_EQ(at, std::string::npos) << p.filename().string() << " uses " << tag << ">";
    }
  }
}

// Presence and type are asserted before each value is read: on this non-const object [] would add
// a missing key as null, and get<double>() throws on a value that is not a number.
void expectValidSidecar(const fs::path& p) {
  nlohmann::json j;
  ASSERT_NO_THROW(j = nlohmann::json::parse(readFile(p)));
  ASSERT_TRUE(j.is_object());
  ASSERT_TRUE(j.contains("pixelsPerUnit"));
  ASSERT_TRUE(j["pixelsPerUnit"].is_number()) << j["pixelsPerUnit"].dump();
  EXPECT_GT(j["pixelsPerUnit"].get<double>(), 0);
  ASSERT_TRUE(j.contains("pivot"));
  const auto& pivot = j["pivot"];
  ASSERT_TRUE(pivot.is_array() && pivot.size() == 2) << pivot.dump();
  for (const auto& c : pivot) {
    ASSERT_TRUE(c.is_number()) << pivot.dump();
    // Both ends are allowed, so a pivot may lie on the picture's edge, for example at its bottom
    // for something that stands on the ground.
    EXPECT_GE(c.get<double>(), 0.0) << pivot.dump();
    EXPECT_LE(c.get<double>(), 1.0) << pivot.dump();
  }
}

TEST(SpriteSidecar, HasPositivePixelsPerUnitAndPivotInsideThePicture) {
  for (const auto& p : filesEndingWith(".sprite.json")) {
    SCOPED_TRACE(p.filename().string());
    expectValidSidecar(p);
  }
}

TEST(SpriteSidecar, BelongsToAPicture) {
  const std::string suffix = ".sprite.json";
  for (const auto& p : filesEndingWith(suffix)) {
    std::string stem = p.filename().string();
    // cone_0.sprite.json is cut to cone_0. The size cannot go below zero, because the listing
    // returns only names longer than the suffix.
    stem.resize(stem.size() - suffix.size());
    EXPECT_TRUE(fs::exists(kSprites / (stem + ".svg")) || fs::exists(kSprites / (stem + ".png")))
        << p.filename().string() << " has no " << stem << ".svg or .png";
  }
}

// Frames that replace each other on one object, and overlays drawn at the same anchor, must
// line up: same box, same pivot.
TEST(SpriteSet, FramesOfOneObjectShareBoxAndPivot) {
  // Each group is measured against its first name, so a group must not be empty. A new frame of an
  // animation belongs in the group of the frames it replaces.
  const std::vector<std::vector<std::string>> groups = {
      {"zombie_walk_0",      "zombie_walk_1",      "zombie_walk_2",      "zombie_walk_3",
       "zombie_eat_0",       "zombie_eat_1",       "zombie_eat_2",       "zombie_hurt_walk_0",
       "zombie_hurt_walk_1", "zombie_hurt_walk_2", "zombie_hurt_walk_3", "zombie_hurt_eat_0",
       "zombie_hurt_eat_1",  "zombie_hurt_eat_2",  "zombie_die_0",       "zombie_die_1",
       "zombie_die_2",       "zombie_die_3",       "zombie_burnt",       "zombie_ash",
       "ice_block"},
      {"cone_0", "cone_1", "cone_2"},
      {"bucket_0", "bucket_1", "bucket_2"},
      {"nutwall_0", "nutwall_1", "nutwall_2"},
      {"garlic_0", "garlic_1", "garlic_2"},
      {"peashooter_0", "peashooter_1"},
      {"lawn_day", "lawn_night"},
  };
  for (const auto& group : groups) {
    const std::string& first = group.front();
    const auto box0 = viewBoxOf(first);
    const Sidecar side0 = sidecarOf(first);
    // Expected and not asserted, so one missing picture does not keep the other frames and groups
    // from being checked.
    EXPECT_TRUE(box0.has_value()) << first << ".svg is missing or has no viewBox";
    for (const auto& name : group) {
      const auto box = viewBoxOf(name);
      EXPECT_TRUE(box.has_value()) << name << ".svg is missing or has no viewBox";
      // Boxes are compared only when both exist; a missing one has been reported already, and
      // reading it here would be undefined.
      if (box && box0) {
        EXPECT_EQ(*box, *box0) << name << " viewBox differs from " << first;
      }
      const Sidecar side = sidecarOf(name);
      // Exact comparison works because equal decimal text in two sidecars parses to the same
      // double.
      EXPECT_EQ(side.pivot, side0.pivot) << name << " pivot differs from " << first;
      EXPECT_EQ(side.pixelsPerUnit, side0.pixelsPerUnit) << name << " scale differs from " << first;
    }
  }
}

// The label renderer writes its PNGs into the generated sprites folder, which is searched
// after assets/sprites: a label named like an SVG sprite would never be seen.
TEST(SpriteLabels, NamesAreUniqueAndDoNotShadowSvgSprites) {
  const fs::path p = kSprites / "labels.json";
  ASSERT_TRUE(fs::exists(p));
  nlohmann::json labels;
  ASSERT_NO_THROW(labels = nlohmann::json::parse(readFile(p)));
  ASSERT_TRUE(labels.is_array());
  std::set<std::string> seen;
  for (const auto& label : labels) {
    // Asserted, because the next line would throw on a name that is not a string.
    ASSERT_TRUE(label.contains("name") && label["name"].is_string()) << label.dump();
    const std::string name = label["name"].get<std::string>();
    // insert reports false in second when the name is already in the set, so the second use of a
    // name is the one that fails.
    EXPECT_TRUE(seen.insert(name).second) << "duplicate label " << name;
    EXPECT_FALSE(fs::exists(kSprites / (name + ".svg"))) << name << " is also an SVG sprite";
  }
}

}  // namespace
