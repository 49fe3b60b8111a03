// Feeds a save file to the store. Whatever the file holds, the store opens without a crash or
// an exception; a write then keeps what it read and adds the new value, so a store opened
// after it reads exactly that; and the bytes of a damaged file are still in the folder after
// the write replaced it. Setting a value the store already holds writes nothing, so a damaged
// file then stays as it was. Anything else is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_folder.h"
#include "platform/core/log.h"
#include "platform/storage/store.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "store_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lg::Log::SetEcho(false);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const fs::path& dir = lg::fuzz::ScratchFolder("store");
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  const fs::path file = dir / "save.json";
  lg::fuzz::Put(file, input);

  std::map<std::string, int, std::less<>> expected;
  bool damaged = false;
  bool wrote = false;
  {
    lg::KeyValueStore store(file);
    Check(store.problem().empty(), "a regular file is no store");
    damaged = store.damaged();
    for (const auto& [key, value] : store.values()) {
      Check(store.HasKey(key) && store.GetInt(key, value ^ 1) == value, "a key reads otherwise");
    }
    expected = store.values();
    // A key the input may hold too, and a value it may already have.
    wrote = store.GetInt("Level", 0) != 2;
    store.SetInt("Level", 2);
    expected["Level"] = 2;
    Check(store.values() == expected, "a write changed other keys");
    Check(store.writeError().empty(), "the write failed");
  }
  {
    lg::KeyValueStore again(file);
    Check(again.damaged() == (damaged && !wrote), "the store's own file reads as damaged");
    Check(again.values() == expected, "the store's own file reads otherwise");
  }
  if (damaged && !wrote) Check(lg::fuzz::ReadAll(file) == input, "an unchanged store rewrote");
  if (damaged && wrote) {
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      kept = kept || (e.path() != file && lg::fuzz::ReadAll(e.path()) == input);
    }
    Check(kept, "the damaged file's bytes are lost");
  }
  lg::Log::Clear();
  return 0;
}
