/*
 * Reads label recipes from JSON and stops at the first problem. loadLabels parses the file and
 * hands the document to parseLabels, which checks each entry through the field helpers. Error
 * messages grow outwards: a helper names the field, fail puts the label's index and name in front,
 * and loadLabels adds the file.
 */
#include "label_recipe.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace lg::textsprite {
namespace {

using nlohmann::json;

// The index counts from 0. The name stays empty until it has been checked, so early errors show
// only the index.
[[noreturn]] void fail(std::size_t index, const std::string& name, const std::string& what) {
  std::string who = "label " + std::to_string(index);
  if (!name.empty()) who += " (\"" + name + "\")";
  throw RecipeError(who + ": " + what);
}

// The reference points into the entry, so it is valid only as long as the document is.
const json& field(const json& entry, std::size_t index, const std::string& name, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end()) fail(index, name, std::string("missing field \"") + key + "\"");
  return *it;
}

int intField(const json& entry, std::size_t index, const std::string& name, const char* key, int lo,
             int hi) {
  const json& v = field(entry, index, name, key);
  // The type is tested before any conversion, and the range is compared as long long, so
  // 5000000000 is refused instead of being cut down to an int.
  if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
    fail(index, name,
         std::string("field \"") + key + "\" must be an integer in " + std::to_string(lo) + ".." +
             std::to_string(hi));
  }
  return v.get<int>();
}

std::array<std::uint8_t, 3> colourField(const json& entry, std::size_t index,
                                        const std::string& name, const char* key) {
  const json& v = field(entry, index, name, key);
  bool ok = v.is_array() && v.size() == 3;
  // Once ok is false the loop stops, so a value that is not an array of three is never indexed.
  for (std::size_t i = 0; ok && i < 3; ++i) {
    ok = v[i].is_number_integer() && v[i].get<long long>() >= 0 && v[i].get<long long>() <= 255;
  }
  if (!ok) {
    fail(index, name, std::string("field \"") + key + "\" must be [r, g, b] with integers 0..255");
  }
  return {v[0].get<std::uint8_t>(), v[1].get<std::uint8_t>(), v[2].get<std::uint8_t>()};
}

// Compares bytes directly, independent of locale. Dots and slashes are refused, so a name used as
// a file stem cannot lead into another directory.
bool validName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    // Counts the continuation bytes announced by the lead byte. A stray continuation byte, or one
    // from 0xF8 up, gives -1.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    // The bytes left must outnumber the continuation bytes, so the loop below cannot read past the
    // end.
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) {
      throw RecipeError("invalid UTF-8 at byte " + std::to_string(i));
    }
    // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07. For C3 A9 that leaves 3,
    // and adding the six bits 0x29 gives 0xE9.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c >> 6) != 0x2) throw RecipeError("invalid UTF-8 at byte " + std::to_string(i + k));
      cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point allowed for each length. C0 80 decodes to 0, below 0x80, and is refused
    // as overlong; surrogates and values above 0x10FFFF fail in the same test.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      throw RecipeError("invalid UTF-8 at byte " + std::to_string(i));
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::vector<Label> parseLabels(const json& doc) {
  if (!doc.is_array()) throw RecipeError("the top level must be a list of labels");
  std::vector<Label> labels;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& e = doc[i];
    if (!e.is_object()) fail(i, "", "must be an object");
    Label l;
    const json& name = field(e, i, "", "name");
    if (!name.is_string() || !validName(name.get<std::string>())) {
      fail(i, "", "field \"name\" must be a non-empty string of a-z, 0-9 and _");
    }
    l.name = name.get<std::string>();
    // insert reports false when the name is already there, so the later of two equal labels is the
    // one named in the error.
    if (!seen.insert(l.name).second) fail(i, l.name, "duplicate name");
    const json& text = field(e, i, l.name, "text");
    if (!text.is_string() || text.get<std::string>().empty()) {
      fail(i, l.name, "field \"text\" must be a non-empty string");
    }
    l.text = text.get<std::string>();
    if (l.text.find('\n') != std::string::npos) fail(i, l.name, "field \"text\" must be one line");
    try {
      // Called only for its check; the code points are dropped. Its message knows just the byte
      // position, so it is thrown again with the label and field.
      decodeUtf8(l.text);
    } catch (const RecipeError& err) {
      fail(i, l.name, std::string("field \"text\": ") + err.what());
    }
    l.size = intField(e, i, l.name, "size", 1, 1000);
    l.fill = colourField(e, i, l.name, "fill");
    l.outline = colourField(e, i, l.name, "outline");
    l.outlineWidth = intField(e, i, l.name, "outlineWidth", 0, 100);
    const json& ppu = field(e, i, l.name, "pixelsPerUnit");
    // Written as a negated > so that NaN fails too.
    if (!ppu.is_number() || !(ppu.get<double>() > 0)) {
      fail(i, l.name, "field \"pixelsPerUnit\" must be a number > 0");
    }
    l.pixelsPerUnit = ppu.get<double>();
    // The only optional field; when absent, the label keeps its default of false.
    if (auto b = e.find("bold"); b != e.end()) {
      if (!b->is_boolean()) fail(i, l.name, "field \"bold\" must be true or false");
      l.bold = b->get<bool>();
    }
    labels.push_back(std::move(l));
  }
  return labels;
}

std::vector<Label> loadLabels(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw RecipeError("cannot read " + file.string());
  json doc;
  try {
    doc = json::parse(in);
  } catch (const json::parse_error& err) {
    std::string what = err.what();
    // The parser's message is cut at its first line break to keep the error on one line.
    if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
    throw RecipeError(file.string() + ": not valid JSON: " + what);
  }
  try {
    // Errors from here know the label but not the file, so the path is put in front.
    return parseLabels(doc);
  } catch (const RecipeError& err) {
    throw RecipeError(file.string() + ": " + err.what());
  }
}

}  // namespace lg::textsprite
