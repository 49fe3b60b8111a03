// The game in a window (SDL's dummy video driver, ALSA for sound): a machine without a sound
// card starts quietly, with one line saying it plays silently, and a machine with one starts
// with no note at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "e2e_support.h"

namespace e2e {
namespace {

TEST(WindowStart, NoSoundCardMeansOneLineNotTheSoundLibrarysNoise) {
  TempDir dir;
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa " + Quote(LAWNGUARD_BINARY) +
                          " --frames 3 --store " + Quote((dir / "store.json").string()) +
                          " >/dev/null 2>" + Quote((dir / "err.txt").string());
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  const std::string err = ReadAll(dir / "err.txt");
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  int silent = 0;
  for (size_t at = 0; (at = err.find("playing silently", at)) != std::string::npos; ++at) ++silent;
  EXPECT_LE(silent, 1) << err;
}

}  // namespace
}  // namespace e2e
