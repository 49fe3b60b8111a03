/*
 * Loads a JSON object of integers into a map when the store is constructed, and rewrites the whole
 * file after each change to that map. Reads are answered from the map alone. A file that fails to
 * parse leaves the store empty and sets damaged_, and the next save must first move that file
 * aside. PlayerPrefs forwards to the store set as current, or else to a process-wide one without a
 * file.
 */
#include "platform/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/asset_database.h"
#include "platform/log.h"

namespace lg {

namespace {
// Why the text is not a store, or empty when it is one.
std::string ParseStore(const std::string& text, std::map<std::string, int, std::less<>>& out) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return "not valid JSON";
  if (!j.is_object()) return "expected an object of integers";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    bool whole = v.is_number_integer() || v.is_number_unsigned();
    // The unsigned test comes first because a huge value would wrap when read as signed:
    // 18446744073709551615 would turn into -1 and pass the range check. 2147483647 is accepted,
    // 2147483648 is not.
    if (!whole || (v.is_number_unsigned() && v.get<uint64_t>() > INT_MAX) ||
        (v.is_number_integer() && (v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX))) {
      return "value of `" + it.key() + "` is not a 32-bit integer";
    }
    out[it.key()] = v.get<int>();
  }
  return {};
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // write() may take only part of the data, so the loop goes on from the first byte not yet
    // written; a call interrupted by a signal is repeated.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  auto text = AssetDatabase::ReadFile(file_);
  std::string problem = text ? ParseStore(*text, values_) : "cannot be read";
  if (problem.empty()) return;
  // ParseStore adds entries as it goes, so those before the bad one are dropped here: {"A": 1,
  // "B": 2.5} gives an empty store, not one with A.
  values_.clear();
  damaged_ = true;
  Log::Write("store " + file_.string() + ": " + problem + "; starting empty");
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.count(key) != 0; }

void KeyValueStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  // Setting the value already stored costs no disk write. A missing key is written even for 0,
  // since HasKey must then report it.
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
  // FILE.damaged, or FILE.damaged.2, … when an older one is already kept.
  std::filesystem::path kept = file_.string() + ".damaged";
  std::error_code ec;
  for (int i = 2; std::filesystem::exists(kept, ec); ++i) {
    kept = file_.string() + ".damaged." + std::to_string(i);
  }
  std::filesystem::rename(file_, kept, ec);
  if (ec) {
    Log::Write("store " + file_.string() + ": cannot keep the damaged file: " + ec.message());
    return false;
  }
  // Cleared only after the move worked: until then each Save tries the move again, and from here
  // on saves replace the file directly.
  damaged_ = false;
  return true;
}

void KeyValueStore::Save() {
  if (file_.empty()) return;
  if (damaged_ && !KeepDamaged()) return;  // never overwrite what could still be recovered

  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values_) j[key] = value;
  std::string data = j.dump(2) + "\n";

  std::string tmp = file_.string() + ".tmp";
  auto fail = [&](const char* what) {
    Log::Write("store " + file_.string() + ": " + what + ": " + std::strerror(errno));
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot write");
  // The data must be on disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    fail("cannot write");
    ::unlink(tmp.c_str());
    return;
  }
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    fail("cannot replace");
    ::unlink(tmp.c_str());
    return;
  }
  // The rename itself reaches the disk with the folder.
  std::string dir = file_.has_parent_path() ? file_.parent_path().string() : ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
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
  // Assigned in place, so references handed out earlier by Current() stay valid but see an emptied
  // store.
  if (!store) MemoryStore() = KeyValueStore();
  CurrentStore() = store;
}

}  // namespace lg
