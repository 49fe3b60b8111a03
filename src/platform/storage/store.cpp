#include "platform/storage/store.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"
#include "platform/storage/file_write.h"

namespace lg {

namespace {
// Why the text is not a store, or empty when it is one. A value that is no 32-bit integer is
// left out and its key added to `bad`: the rest of the save still counts.
std::string ParseStore(const std::string& text, std::map<std::string, int, std::less<>>& out,
                       std::string& bad) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return "not valid JSON";
  if (!j.is_object()) return "expected an object of integers";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    bool whole = v.is_number_integer() || v.is_number_unsigned();
    if (!whole || (v.is_number_unsigned() && v.get<uint64_t>() > INT_MAX) ||
        (v.is_number_integer() && (v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX))) {
      bad += (bad.empty() ? "`" : ", `") + it.key() + "`";
      continue;
    }
    out[it.key()] = v.get<int>();
  }
  return {};
}

}  // namespace

std::string KeyValueStore::WhyNotAStore(const std::filesystem::path& file) {
  if (std::string why = WhyNotAFile(file); !why.empty()) return why;
  // Too large to be a save of ours, and too large to copy aside: left as it is.
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kSaveLimit.bytes) {
    return "is " + ByteSize(size) + ", over the " + ByteSize(kSaveLimit.bytes) + " limit for " +
           kSaveLimit.kind;
  }
  return {};
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  problem_ = WhyNotAStore(file_);
  if (!problem_.empty()) {
    Log::Write("store " + file_.string() + ": " + problem_ + "; left alone, nothing is saved");
    return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string problem;
  std::string bad;
  auto text = AssetDatabase::ReadWhole(file_, kSaveLimit, problem);
  if (text) problem = ParseStore(*text, values_, bad);
  if (problem.empty() && bad.empty()) return;
  if (problem.empty()) {
    // The other values stand; the file is still kept aside before the first write.
    damagedBytes_ = std::move(*text);
    damaged_ = true;
    Log::Write("store " + file_.string() + ": value of " + bad +
               " is not a 32-bit integer; counts as none");
    return;
  }
  if (text) damagedBytes_ = std::move(*text);
  unreadable_ = !text;
  values_.clear();
  damaged_ = true;
  Log::Write("store " + file_.string() + ": " + problem + "; starting empty");
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

int KeyValueStore::GetInt(std::string_view key, int fallback, int min, int max) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second < min || it->second > max) return fallback;
  return it->second;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.count(key) != 0; }

void KeyValueStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = value;
  Save();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

bool KeyValueStore::KeepDamaged() {
  // FILE.damaged, or FILE.damaged.2, … when an older one is already kept. A copy, written
  // whole before the new save replaces the file: a kill in between leaves the damaged file
  // at its place, and the next start keeps it again (once: an equal copy is reused).
  // Through a symlink, the damaged file is its target.
  const std::filesystem::path target = WriteTarget(file_);
  std::filesystem::path kept = target.string() + ".damaged";
  std::error_code ec;
  for (int i = 2; std::filesystem::exists(kept, ec); ++i) {
    if (AssetDatabase::ReadFile(kept, kSaveLimit.bytes + 1) == damagedBytes_) break;
    kept = target.string() + ".damaged." + std::to_string(i);
  }
  if (unreadable_) {
    // What cannot be read cannot be copied: moved aside whole instead.
    std::filesystem::rename(target, kept, ec);
    if (ec) {
      writeError_ = "cannot keep the damaged file: " + ec.message();
      Log::Write("store " + file_.string() + ": " + writeError_);
      return false;
    }
  } else if (!std::filesystem::exists(kept, ec)) {
    if (std::string why = WriteFileAtomically(kept, damagedBytes_); !why.empty()) {
      writeError_ = "cannot keep the damaged file: " + why;
      Log::Write("store " + file_.string() + ": " + writeError_);
      return false;
    }
  }
  Log::Write("store " + file_.string() + ": the damaged file is kept as " + kept.string());
  damaged_ = false;
  damagedBytes_.clear();
  return true;
}

namespace {
KeyValueStore::WrittenHook gWrittenHook = nullptr;
}  // namespace

void KeyValueStore::SetWrittenHook(WrittenHook hook) { gWrittenHook = hook; }

void KeyValueStore::Save() {
  if (file_.empty() || !problem_.empty()) return;
  if (damaged_ && !KeepDamaged()) return;  // never overwrite what could still be recovered
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values_) j[key] = value;
  std::string why = WriteFileAtomically(file_, j.dump(2) + "\n");
  if (why.empty()) {
    if (gWrittenHook) gWrittenHook(file_);
    return;
  }
  writeError_ = why;
  Log::Write("store " + file_.string() + ": " + why);
}

// ---- PlayerPrefs --------------------------------------------------------------------------

namespace {
KeyValueStore*& CurrentStore() {
  static KeyValueStore* store = nullptr;
  return store;
}
KeyValueStore& MemoryStore() {
  static KeyValueStore store;
  return store;
}
}  // namespace

KeyValueStore& PlayerPrefs::Current() {
  KeyValueStore* s = CurrentStore();
  return s ? *s : MemoryStore();
}

void PlayerPrefs::SetCurrent(KeyValueStore* store) {
  if (!store) MemoryStore() = KeyValueStore();
  CurrentStore() = store;
}

}  // namespace lg
