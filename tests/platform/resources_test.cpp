/*
 * Loads named JSON texts from a temporary asset folder, raw and as described records, and checks
 * that missing text is reported by return value while malformed text throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/loading/resources.h"

namespace lg {
namespace {

struct CardRow {
  std::string name;
  int sun = 0;
  // The default is not zero, so a test can tell a member left alone from one that was reset.
  float cd = 7.5f;
  static void Describe(RecordBuilder<CardRow>& r) {
    r.field("name", &CardRow::name);
    r.field("sun", &CardRow::sun);
    r.field("cd", &CardRow::cd);
  }
};

class ResourcesText : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/lg-res-XXXXXX";
    root_ = mkdtemp(pattern);
    // Put does not create folders, so this one must exist before the first call.
    std::filesystem::create_directories(root_ / "text");
    AssetDatabase::Instance().SetFolders({root_});
  }
  void TearDown() override {
    // The database is a singleton that outlives the test, so it lets go of the folder before the
    // folder is deleted.
    AssetDatabase::Instance().SetFolders({});
    std::filesystem::remove_all(root_);
  }
  // Tests call this after SetFolders, so a load must find files added later.
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "text" / (name + ".json")) << text;
  }
  std::filesystem::path root_;
};

TEST_F(ResourcesText, TextByNameAndRecordsByMemberName) {
  Put("carddata", R"([{"name": "Peashooter", "sun": 100, "extra": true}, {"name": "Wallnut"}])");
  auto text = Resources::LoadText("carddata");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("Peashooter"), std::string::npos);

  // A top-level array fills a vector, one record per element; a single object fills a plain record
  // below.
  std::vector<CardRow> rows;
  ASSERT_TRUE(Resources::Load("carddata", rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].sun, 100);  // unknown members are ignored
  EXPECT_EQ(rows[1].name, "Wallnut");
  EXPECT_FLOAT_EQ(rows[1].cd, 7.5f);  // missing members keep their values

  CardRow one;
  Put("one", R"({"sun": 50})");
  ASSERT_TRUE(Resources::Load("one", one));
  EXPECT_EQ(one.sun, 50);
}

TEST_F(ResourcesText, MissingTextIsEmptyAndBadTextNamesTheFile) {
  EXPECT_FALSE(Resources::LoadText("nothing").has_value());
  EXPECT_TRUE(Log::Contains("nothing"));
  CardRow row;
  EXPECT_FALSE(Resources::Load("nothing", row));

  Put("bad", R"({"sun": "lots"})");
  try {
    Resources::Load("bad", row);
    // Reached only if the bad text loaded without throwing.
    FAIL();
  } catch (const AssetError& e) {
    // The message names the path under assets/ and not the temporary folder on disk.
    EXPECT_STREQ(e.what(), "assets/text/bad.json: field `sun`: expected a number, got a string");
  }
  Put("broken", "{\"sun\": }");
  EXPECT_THROW(Resources::Load("broken", row), AssetError);
}

}  // namespace
}  // namespace lg
