#include "platform/loading/asset_database.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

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
  // In pieces, so that a limit far above the file costs nothing.
  std::string out;
  if (uintmax_t size = std::filesystem::file_size(p, ec); !ec) {
    out.reserve(static_cast<size_t>(std::min<uintmax_t>(size, limit)));
  }
  char buf[16384];
  while (out.size() < limit && in) {
    in.read(buf, static_cast<std::streamsize>(std::min(sizeof buf, limit - out.size())));
    out.append(buf, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return out;
}

std::string ByteSize(uintmax_t bytes) {
  // Whole units only when they are exact, so a limit reads as it was set.
  const char* units[] = {"bytes", "KB", "MB", "GB", "TB"};
  int u = 0;
  uintmax_t v = bytes;
  while (u < 4 && v >= 1024 && v % 1024 == 0) {
    v /= 1024;
    ++u;
  }
  if (u == 0 && bytes >= 1024 * 1024) {
    // Not a round size: one decimal of the largest unit that fits.
    double d = static_cast<double>(bytes);
    while (u < 4 && d >= 1024) {
      d /= 1024;
      ++u;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %s", d, units[u]);
    return buf;
  }
  return std::to_string(v) + " " + units[u];
}

std::optional<std::string> AssetDatabase::ReadWhole(const std::filesystem::path& p,
                                                    const FileLimit& limit, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) {
    why = "cannot be read";
    return std::nullopt;
  }
  const uintmax_t size = std::filesystem::file_size(p, ec);
  if (!ec && size > limit.bytes) {
    why =
        "is " + ByteSize(size) + ", over the " + ByteSize(limit.bytes) + " limit for " + limit.kind;
    return std::nullopt;
  }
  // One byte past the limit tells a file that grew since it was measured.
  auto text = ReadFile(p, limit.bytes + 1);
  if (!text) {
    why = "cannot be read";
  } else if (text->size() > limit.bytes) {
    why = "is over the " + ByteSize(limit.bytes) + " limit for " + limit.kind;
    text.reset();
  }
  return text;
}

}  // namespace lg
