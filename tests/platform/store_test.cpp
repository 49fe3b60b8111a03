#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/store.h"

#include "support/read_all.h"

namespace lg {
namespace {

using lg::testing::ReadAll;

// Gives 0 when the path can't be read, so compare the result only with that of a file known to
// exist.
ino_t Inode(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
    char pattern[] = "/tmp/lg-store-XXXXXX";
    dir_ = mkdtemp(pattern);
    // The save folder is deliberately not created: the first write has to make it.
    file_ = dir_ / "save" / "store.json";
  }
  void TearDown() override {
    // The facade may still point at a store that was local to the test body and is gone by now.
    PlayerPrefs::SetCurrent(nullptr);
    std::filesystem::remove_all(dir_);
  }
  void Put(const std::string& text) {
    std::filesystem::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::filesystem::path dir_, file_;
};

TEST_F(Store, MissingFileReadsEmptyAndWritesReplaceTheFileWhole) {
  KeyValueStore store(file_);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(store.GetInt("Level", 1), 1);
  EXPECT_FALSE(std::filesystem::exists(file_));  // reading never writes
  EXPECT_TRUE(Log::Lines().empty());

  store.SetInt("Level", 3);
  ASSERT_TRUE(std::filesystem::exists(file_));  // its folder is made as needed
  EXPECT_EQ(KeyValueStore(file_).GetInt("Level"), 3);
  // While the new file is being written the old one still exists, so the two can't share an inode
  // number. A rewrite in place would keep the number.
  ino_t before = Inode(file_);
  store.SetInt("Zombie1", 0);
  // A new file renamed over the old one, not the old one rewritten in place.
  EXPECT_NE(Inode(file_), before);
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));

  // Both keys come back although the second write set only one: a write saves the full set of
  // values.
  KeyValueStore again(file_);
  EXPECT_EQ(again.GetInt("Level"), 3);
  EXPECT_TRUE(again.HasKey("Zombie1"));
  again.DeleteKey("Level");
  EXPECT_FALSE(KeyValueStore(file_).HasKey("Level"));
  // The default 7 tells a stored 0 from a missing key.
  EXPECT_EQ(KeyValueStore(file_).GetInt("Zombie1", 7), 0);
}

TEST_F(Store, LeftoverTemporaryFileFromACrashIsIgnored) {
  Put(R"({"Level": 2})");
  // Cut off in the middle of a string and holding another level, so reading it by mistake would
  // show as 9 or as a logged problem.
  std::ofstream(file_.string() + ".tmp") << R"({"Level": 9, "half)";
  KeyValueStore store(file_);
  EXPECT_EQ(store.GetInt("Level"), 2);
  store.SetInt("Level", 4);
  EXPECT_EQ(KeyValueStore(file_).GetInt("Level"), 4);
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
}

// File content that can't be used, with the wording the log must give for it.
struct Damage {
  const char* text;
  const char* problem;
};

class DamagedStore : public Store, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, ReadsEmptyWithOneLogLineAndIsKeptBesideTheNewFile) {
  Put(GetParam().text);
  KeyValueStore store(file_);
  EXPECT_TRUE(store.values().empty());
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0],
            "store " + file_.string() + ": " + GetParam().problem + "; starting empty");
  EXPECT_EQ(ReadAll(file_), GetParam().text);  // untouched until the first write

  store.SetInt("Level", 2);
  // The first write moves the bad content aside before the new file takes its name, so nothing is
  // lost.
  EXPECT_EQ(ReadAll(file_.string() + ".damaged"), GetParam().text);
  EXPECT_EQ(KeyValueStore(file_).GetInt("Level"), 2);
}

const Damage kDamages[] = {
    {"{\"Level\": 3", "not valid JSON"},
    {"", "not valid JSON"},
    {"[1, 2]", "expected an object of integers"},
};
INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, ::testing::ValuesIn(kDamages));

// One value that is no 32-bit integer must not cost the player the rest of the save.
TEST_F(Store, AValueThatIsNoIntegerCountsAsNoneAndTheOthersAreKept) {
  for (const char* bad : {"1.5", "\"3\"", "4294967296", "null", "[7]"}) {
    SCOPED_TRACE(bad);
    Log::Clear();
    std::filesystem::remove_all(file_.parent_path());
    const std::string text = std::string(R"({"Level": 9, "EndlessBest": )") + bad + "}";
    Put(text);
    KeyValueStore store(file_);
    EXPECT_EQ(store.GetInt("Level"), 9);
    EXPECT_FALSE(store.HasKey("EndlessBest"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0],
              "store " + file_.string() +
                  ": value of `EndlessBest` is not a 32-bit integer; counts as none");
    store.SetInt("EndlessBest", 4);
    EXPECT_EQ(ReadAll(file_.string() + ".damaged"), text);
    KeyValueStore again(file_);
    EXPECT_EQ(again.GetInt("Level"), 9);
    EXPECT_EQ(again.GetInt("EndlessBest"), 4);
  }
}

// A kill between keeping the damaged file and writing the new save must not leave the next
// start with nothing: the damaged file stays at its place until a good save replaces it.
// A folder where the new save's temporary file goes makes that write fail after the copy.
TEST_F(Store, TheDamagedFileStaysInPlaceUntilAGoodSaveReplacesIt) {
  Put("{\"Level\": 3");
  const std::string kept = file_.string() + ".damaged";
  std::filesystem::create_directories(file_.string() + ".tmp");
  KeyValueStore(file_).SetInt("Level", 1);
  EXPECT_EQ(ReadAll(file_), "{\"Level\": 3");
  EXPECT_EQ(ReadAll(kept), "{\"Level\": 3");
  EXPECT_TRUE(Log::Contains(": the damaged file is kept as " + kept));

  // The next start finds it damaged again and keeps it once, not twice.
  std::filesystem::remove(file_.string() + ".tmp");
  KeyValueStore(file_).SetInt("Level", 1);
  EXPECT_EQ(KeyValueStore(file_).GetInt("Level"), 1);
  EXPECT_EQ(ReadAll(kept), "{\"Level\": 3");
  EXPECT_FALSE(std::filesystem::exists(kept + ".2"));
}

TEST_F(Store, AnOlderDamagedCopyIsNotOverwritten) {
  Put("first damage");
  // The temporary store reads the damaged file when constructed and sets it aside in `SetInt`, all
  // within this statement.
  KeyValueStore(file_).SetInt("a", 1);
  Put("second damage");
  KeyValueStore(file_).SetInt("a", 2);
  EXPECT_EQ(ReadAll(file_.string() + ".damaged"), "first damage");
  // The plain suffix is taken by the first copy, so the second gets a number, starting at 2.
  EXPECT_EQ(ReadAll(file_.string() + ".damaged.2"), "second damage");
}

TEST_F(Store, AFailedWriteIsReportedAndKeepsTheValuesForTheRun) {
  KeyValueStore store(dir_ / "later" / "store.json");
  EXPECT_TRUE(store.writeError().empty());
  // Made after the store was opened, so opening finds nothing wrong and only the write fails: a
  // path can't go through a regular file.
  std::ofstream(dir_ / "later") << "a file where the folder should be";
  store.SetInt("Level", 5);
  EXPECT_EQ(store.GetInt("Level"), 5);
  EXPECT_EQ(store.writeError(), "cannot write: Not a directory");
  EXPECT_TRUE(Log::Contains("store " + (dir_ / "later" / "store.json").string() +
                            ": cannot write: Not a directory"));
}

// The browser copies the save to lasting storage from this hook: it must hear every write
// that reached the file, at once, and none that did not happen or failed.
std::vector<std::string> gWritten;
TEST_F(Store, TheWrittenHookHearsEveryWriteThatReachedItsFileAndNoOther) {
  gWritten.clear();
  KeyValueStore::SetWrittenHook(
      [](const std::filesystem::path& f) { gWritten.push_back(f.string() + " " + ReadAll(f)); });
  KeyValueStore store(file_);
  store.SetInt("Level", 2);
  ASSERT_EQ(gWritten.size(), 1u);
  EXPECT_EQ(gWritten[0], file_.string() + " {\n  \"Level\": 2\n}\n");  // already in place
  store.SetInt("Level", 2);                                            // unchanged: nothing written
  store.DeleteKey("Zombie1");
  store.DeleteKey("Level");
  EXPECT_EQ(gWritten.size(), 2u);

  KeyValueStore broken(dir_ / "later" / "store.json");
  std::ofstream(dir_ / "later") << "a file where the folder should be";
  broken.SetInt("Level", 5);
  KeyValueStore memory;
  memory.SetInt("Level", 5);
  EXPECT_EQ(gWritten.size(), 2u);
  KeyValueStore::SetWrittenHook(nullptr);
}

TEST_F(Store, ASymlinkIsWrittenThroughToItsTargetAndStaysALink) {
  std::filesystem::create_directories(file_.parent_path());
  // Kept outside the save folder, so a file left beside the target can be told from one left
  // beside the link.
  const auto real = dir_ / "real.json";
  std::ofstream(real) << R"({"Level": 2})";
  std::filesystem::create_symlink(real, file_);
  {
    KeyValueStore store(file_);
    EXPECT_EQ(store.GetInt("Level"), 2);
    store.SetInt("Level", 3);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(KeyValueStore(real).GetInt("Level"), 3);

  // A damaged target is kept beside the target; a dangling link gets its target made.
  std::ofstream(real) << "{broken";
  // Opening follows the link to the broken text. The write then has to move the target aside, not
  // the link, or the link would be lost.
  KeyValueStore(file_).SetInt("Level", 4);
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(ReadAll(dir_ / "real.json.damaged"), "{broken");
  EXPECT_EQ(KeyValueStore(real).GetInt("Level"), 4);
  std::filesystem::remove(real);
  KeyValueStore(file_).SetInt("Level", 5);
  EXPECT_EQ(KeyValueStore(real).GetInt("Level"), 5);
  // Walks the link's folder and the target's, since a temporary file could be left in either.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
    EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
  }
}

// Only a regular file or nothing is a store: what else is at the path is read as nothing,
// never written, renamed or opened (a pipe would block the start), and so is a file far too
// large to be a save.
TEST_F(Store, APathThatHoldsNoFileIsLeftAlone) {
  std::filesystem::create_directories(dir_ / "folder" / "inside");
  std::ofstream(dir_ / "huge") << "{";
  std::filesystem::resize_file(dir_ / "huge", uintmax_t{2} << 30);  // sparse: costs no disk
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/null", dir_ / "to-null");
  const struct {
    std::filesystem::path path;
    std::string problem;
  } cases[] = {
      {dir_ / "folder", "is a folder, not a file"},
      {dir_ / "pipe", "is a pipe, not a file"},
      {"/dev/null", "is a device, not a file"},
      {dir_ / "to-null", "is a device, not a file"},
      {dir_ / "huge", "is 2 GB, over the 1 MB limit for a save"},
  };
  for (const auto& c : cases) {
    Log::Clear();
    KeyValueStore store(c.path);
    EXPECT_EQ(store.problem(), c.problem) << c.path;
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{"store " + c.path.string() + ": " + c.problem +
                                                     "; left alone, nothing is saved"});
    store.SetInt("Level", 2);
    EXPECT_EQ(store.GetInt("Level"), 2);  // the run goes on in memory
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder" / "inside"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "pipe"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "to-null"));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "huge"), uintmax_t{2} << 30);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 4);
}

TEST_F(Store, MemoryStoreAndPlayerPrefsFacade) {
  {
    KeyValueStore memory;
    memory.SetInt("Level", 9);
    EXPECT_EQ(memory.GetInt("Level"), 9);
    EXPECT_TRUE(memory.file().empty());
  }
  // Has to come before the file store below writes, as that creates the save folder here.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));

  KeyValueStore store(file_);
  PlayerPrefs::SetCurrent(&store);
  EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
  PlayerPrefs::SetInt("Level", 2);
  EXPECT_TRUE(PlayerPrefs::HasKey("Level"));
  EXPECT_EQ(KeyValueStore(file_).GetInt("Level"), 2);
  PlayerPrefs::DeleteKey("Level");
  // The facade works on the store it was given, not on a copy, so the deletion shows in the local
  // object.
  EXPECT_FALSE(store.HasKey("Level"));

  PlayerPrefs::SetCurrent(nullptr);  // back to a fresh store in memory
  EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
  PlayerPrefs::SetInt("Level", 8);
  // The key was deleted from the file above, so its absence shows that the 8 went to memory only.
  EXPECT_FALSE(KeyValueStore(file_).HasKey("Level"));
}

}  // namespace
}  // namespace lg
