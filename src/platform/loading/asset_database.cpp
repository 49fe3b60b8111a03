#include "platform/loading/asset_database.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace lg {

AssetDatabase& AssetDatabase::Instance() {
  static AssetDatabase db;
  return db;
}

void AssetDatabase::SetFolders(std::vector<std::filesystem::path> folders) {
  folders_ = std::move(folders);
  ++generation_;
}

void AssetDatabase::AddFolder(std::filesystem::path folder) {
  folders_.push_back(std::move(folder));
  ++generation_;
}

std::optional<std::filesystem::path> AssetDatabase::Find(
    std::string_view subfolder, std::string_view name,
    std::initializer_list<std::string_view> extensions) const {
  // Names stay inside the asset folders: no way up, and no absolute path that would replace
  // the folder when joined to it.
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/' ||
      name.front() == '\\' || std::filesystem::path(name).has_root_name()) {
    return std::nullopt;
  }
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
    for (auto ext : extensions) {
      std::filesystem::path p = *it / subfolder / (std::string(name) + std::string(ext));
      std::error_code ec;
      if (std::filesystem::is_regular_file(p, ec)) return p;
    }
  }
  return std::nullopt;
}

std::vector<std::string> AssetDatabase::List(std::string_view subfolder,
                                             std::string_view extension) const {
  std::set<std::string> names;
  for (const auto& folder : folders_) {
    std::error_code ec;
    std::filesystem::path dir = folder / subfolder;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      std::string file = entry.path().filename().string();
      if (file.size() > extension.size() &&
          file.compare(file.size() - extension.size(), extension.size(), extension) == 0) {
        names.insert(file.substr(0, file.size() - extension.size()));
      }
    }
  }
  return {names.begin(), names.end()};
}

std::string AssetDatabase::Display(const std::filesystem::path& p) {
  // .../assets/scenes/X.scene.json -> assets/scenes/X.scene.json; other folders keep the
  // last two parts so the message still names the file.
  auto parent = p.parent_path();
  return "assets/" + (parent.filename() / p.filename()).generic_string();
}

std::optional<std::string> AssetDatabase::ReadFile(const std::filesystem::path& p, size_t limit) {
  // A folder opens and reads as empty, and a pipe blocks: only regular files are read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  if (limit == SIZE_MAX) {
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string out(limit, '\0');
  in.read(out.data(), static_cast<std::streamsize>(limit));
  out.resize(static_cast<size_t>(in.gcount()));
  return out;
}

}  // namespace lg
