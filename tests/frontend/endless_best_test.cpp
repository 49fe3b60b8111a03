// The endless stage's best wave under "EndlessBest": written only when beaten, kept across runs,
// a stored value no run can reach counting as none, and the map's label that shows it.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "core/endless_best.h"
#include "frontend/endless_best_label.h"
#include "menu_fixture.h"

namespace game::testing {
namespace {

TEST_F(MenuFixture, TheBestWaveIsWrittenOnlyWhenBeatenAndKeptAcrossRuns) {
  const std::filesystem::path file = dir.path() / "save" / "store.json";
  {
    // The inner block destroys this store before the same file is opened again, so the 12 read
    // below can only come from disk.
    KeyValueStore run(file);
    PlayerPrefs::SetCurrent(&run);
    EXPECT_EQ(EndlessBest(), 0);
    struct Step {
      int reached;
      bool stored;
      int best;
    };
    // The steps build on one another in a single store: after 7, both 5 and an equal 7 are
    // refused, 12 raises the best, and 0 leaves it at 12.
    for (const Step& s : {Step{7, true, 7}, Step{5, false, 7}, Step{7, false, 7},
                          Step{12, true, 12}, Step{0, false, 12}}) {
      SCOPED_TRACE(s.reached);
      EXPECT_EQ(RecordEndlessWave(s.reached), s.stored);
      EXPECT_EQ(EndlessBest(), s.best);
    }
    EXPECT_FALSE(run.HasKey("Level"));  // the campaign's key is left alone
  }
  KeyValueStore next(file);  // the next start of the game
  PlayerPrefs::SetCurrent(&next);
  EXPECT_EQ(EndlessBest(), 12);
  EXPECT_FALSE(RecordEndlessWave(11));
  // A third store reads the file itself, not the memory of `next`.
  EXPECT_EQ(KeyValueStore(file).GetInt(kEndlessBestKey), 12);
}

TEST_F(MenuFixture, ADamagedBestCountsAsNoneAndTheNextResultReplacesIt) {
  const std::filesystem::path file = dir.path() / "damaged" / "store.json";
  // Each entry is pasted in as raw JSON, so the last one is a string, not a number.
  for (const char* stored : {"0", "-1", "-2147483648", "1001", "2147483647", "2.5", "\"12\""}) {
    SCOPED_TRACE(stored);
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens it.
    std::ofstream(file) << R"({"Level": 25, "EndlessBest": )" << stored << "}";
    KeyValueStore run(file);
    PlayerPrefs::SetCurrent(&run);
    EXPECT_EQ(EndlessBest(), 0);
    EXPECT_EQ(EndlessBestText(EndlessBest()), "尚未挑战");
    // 3 is below a stored 1001 yet still gets written, because the damaged value counts as 0 in
    // the comparison.
    EXPECT_TRUE(RecordEndlessWave(3));
    KeyValueStore again(file);
    EXPECT_EQ(again.GetInt(kEndlessBestKey), 3);
    EXPECT_EQ(again.GetInt("Level"), 25);
    // `run` dies with this iteration, so the fixture's store takes over first.
    PlayerPrefs::SetCurrent(&store);
    std::filesystem::remove_all(file.parent_path());
  }
}

TEST_F(MenuFixture, TheLabelShowsTheBestOrThatTheStageWasNotPlayed) {
  const std::string scene = R"([{"name": "Best", "components": [
    {"type": "RectTransform"}, {"type": "Text"}, {"type": "EndlessBestLabel"}]}])";
  Load("Best", scene);
  EXPECT_EQ(Get<Text>("Best")->text, "尚未挑战");
  store.SetInt(kEndlessBestKey, 12);
  Load("Best", scene);
  EXPECT_EQ(Get<Text>("Best")->text, "最佳：第 12 波");
  // One past the maximum reads as none, and Refresh shows it without reloading the scene.
  store.SetInt(kEndlessBestKey, kEndlessBestMax + 1);
  Get<EndlessBestLabel>("Best")->Refresh();
  EXPECT_EQ(Get<Text>("Best")->text, "尚未挑战");
}

}  // namespace
}  // namespace game::testing
