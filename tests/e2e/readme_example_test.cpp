// The README's headless example runs as written: the command line from its code block, with
// the input script it names (which is the script the README shows), from the top folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {
namespace {

const fs::path kTop = fs::path(LAWNGUARD_SOURCE_ASSETS).parent_path();

// The lines of the README's code block that starts with a line beginning `first`.
std::vector<std::string> Block(const std::string& readme, const std::string& first) {
  std::istringstream in(readme);
  std::vector<std::string> out;
  bool open = false, inBlock = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      if (inBlock && !out.empty()) return out;
      inBlock = !inBlock;
      open = false;
      continue;
    }
    if (inBlock && (open || line.starts_with(first))) {
      open = true;
      out.push_back(line);
    }
  }
  return out;
}

// A shell line joined over its `\` continuations and split at blanks (the README quotes
// nothing).
std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::string l : lines) {
    if (l.ends_with("\\")) l.pop_back();
    joined += l + " ";
  }
  std::istringstream in(joined);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(ReadmeExample, TheHeadlessExampleRunsAsWrittenWithTheScriptItShows) {
  const std::string readme = ReadAll(kTop / "README.md");
  const std::vector<std::string> words =
      Words(Block(readme, "build/release/lawnguard --headless --scene DayStage"));
  ASSERT_GT(words.size(), 3u);
  ASSERT_EQ(words[0], "build/release/lawnguard");
  ASSERT_EQ(words[1], "--headless");

  // Every file it reads is in the repository, and the script is the one the README prints.
  std::string script;
  for (size_t i = 1; i + 1 < words.size(); ++i) {
    if (words[i] == "--input") script = words[i + 1];
  }
  ASSERT_FALSE(script.empty());
  ASSERT_TRUE(fs::exists(kTop / script)) << script;
  std::string shown;
  for (const std::string& l : Block(readme, "0.5 press")) shown += l + "\n";
  EXPECT_EQ(shown, ReadAll(kTop / script));

  // Run from a copy of the top folder's layout, so the dump and the screenshot land there.
  TempDir dir;
  fs::create_directory_symlink(kTop / fs::path(script).parent_path(),
                               dir / fs::path(script).parent_path().string());
  const std::vector<std::string> args(words.begin() + 2, words.end());
  std::string cmd =
      "cd " + Quote(dir.path().string()) + " && " + Quote(LAWNGUARD_BINARY) + " --headless";
  for (const std::string& a : args) cmd += " " + Quote(a);
  cmd += " >/dev/null 2>" + Quote((dir / "stderr.txt").string());
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << ReadAll(dir / "stderr.txt");
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  // The script planted the nutwall (50) and dug it up again for 60 % of its price.
  const json end = ReadJson(dir / "out.json");
  EXPECT_EQ(end["model"]["sun"], 150 - 50 + 30);
  EXPECT_TRUE(end["model"]["map"][2][6].is_null());
}

}  // namespace
}  // namespace e2e
