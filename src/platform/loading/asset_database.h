// Where assets come from: an ordered list of folders; a later folder overrides an earlier one
// file by file, so tests and designers can lay their own scenes and prefabs over the game's.
// Resource caches of other modules compare generation() to drop entries when folders change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lg {

// How large a file of each kind may be. Checked before a byte is read, so that a huge file is
// one line naming it rather than the memory it would take; each lies far above any real one.
struct FileLimit {
  const char* kind;  // in messages: "the limit for a scene"
  size_t bytes;
};
inline constexpr FileLimit kJsonAssetLimit{"a JSON asset", size_t{4} << 20};
inline constexpr FileLimit kSpriteLimit{"a sprite", size_t{4} << 20};
inline constexpr FileLimit kSoundLimit{"a sound", size_t{64} << 20};
inline constexpr FileLimit kScriptLimit{"an input script", size_t{4} << 20};
inline constexpr FileLimit kSaveLimit{"a save", size_t{1} << 20};

// "4 MB", "512 KB", "17 bytes": a size as the messages give it.
std::string ByteSize(uintmax_t bytes);

class AssetDatabase {
 public:
  static AssetDatabase& Instance();

  void SetFolders(std::vector<std::filesystem::path> folders);
  void AddFolder(std::filesystem::path folder);
  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  uint64_t generation() const { return generation_; }

  // assets/<subfolder>/<name><ext> from the last folder that has it, trying extensions in order.
  std::optional<std::filesystem::path> Find(
      std::string_view subfolder, std::string_view name,
      std::initializer_list<std::string_view> extensions) const;
  // Every name (file name less `extension`) under <subfolder> across all folders, sorted.
  std::vector<std::string> List(std::string_view subfolder, std::string_view extension) const;
  // A path as shown in messages: relative to its asset folder, prefixed with "assets/".
  static std::string Display(const std::filesystem::path& p);
  // The one way asset bytes are read (scenes, templates, sprites, sounds, texts), so that a
  // web bundle or an app package can later answer instead of the file system. Only regular
  // files; at most `limit` bytes from the start.
  static std::optional<std::string> ReadFile(const std::filesystem::path& p,
                                             size_t limit = SIZE_MAX);
  // The whole file when it is a regular file within `limit`; else nothing, and `why` says
  // why ("cannot be read", "is 1 GB, over the 4 MB limit for a scene").
  static std::optional<std::string> ReadWhole(const std::filesystem::path& p,
                                              const FileLimit& limit, std::string& why);

 private:
  std::vector<std::filesystem::path> folders_;
  uint64_t generation_ = 1;
};

}  // namespace lg
