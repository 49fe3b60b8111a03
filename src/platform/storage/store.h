// The persistent key-value store of integers, kept in one JSON file ({"Level": 3}).
// Every write replaces the file atomically: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one, so a crash never leaves half a save. A missing
// file reads as empty; a damaged one reads as empty with one log line, stays at its place, and
// is copied to FILE.damaged just before the first write replaces it (logged). A value that is
// no 32-bit integer counts as none, the others are read; that file too is copied aside. Only a
// regular file (or nothing) of at most kSaveLimit is a store: at any other path (a folder, device
// or pipe, a huge file) nothing is read or written, and problem() says why. A symlink is written
// through to its target.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace lg {

class KeyValueStore {
 public:
  KeyValueStore() = default;  // in memory only: nothing is read or written
  explicit KeyValueStore(std::filesystem::path file);
  // Why a file is no store (as problem() would say), or empty: to ask before opening one.
  static std::string WhyNotAStore(const std::filesystem::path& file);

  int GetInt(std::string_view key, int fallback = 0) const;
  // A stored value outside min..max counts as none: a hand-edited or foreign save never
  // hands the game a value it cannot use.
  int GetInt(std::string_view key, int fallback, int min, int max) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  const std::map<std::string, int, std::less<>>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }  // empty: in memory only
  bool damaged() const { return damaged_; }  // the file could not be read and is not yet kept
  // Why the path is no store ("is a folder, not a file"); empty for a usable one.
  const std::string& problem() const { return problem_; }
  // Why the last write that failed did (also logged); empty while every write succeeded.
  const std::string& writeError() const { return writeError_; }

  // Called after every file that reached its place, with that file: the browser copies it
  // from its in-memory file system to the page's lasting storage there and then.
  using WrittenHook = void (*)(const std::filesystem::path& file);
  static void SetWrittenHook(WrittenHook hook);

 private:
  void Save();
  bool KeepDamaged();

  std::filesystem::path file_;
  std::map<std::string, int, std::less<>> values_;
  bool damaged_ = false;
  std::string damagedBytes_;  // what the damaged file held, copied aside before the first write
  bool unreadable_ = false;   // the damaged file could not even be read: moved aside instead
  std::string problem_;
  std::string writeError_;
};

// The game's view of the current store (set by the runner; an in-memory store until then).
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int fallback = 0) {
    return Current().GetInt(key, fallback);
  }
  static int GetInt(std::string_view key, int fallback, int min, int max) {
    return Current().GetInt(key, fallback, min, max);
  }
  static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }

  static KeyValueStore& Current();
  // nullptr goes back to a fresh in-memory store. The store must outlive its use.
  static void SetCurrent(KeyValueStore* store);
};

}  // namespace lg
