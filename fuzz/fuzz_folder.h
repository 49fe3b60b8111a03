// A scratch folder for one fuzzing process, on tmpfs where there is one (a store write syncs
// to disk, and a disk would slow every run): TMP/lg-fuzz-NAME-PID. It is removed when the
// process exits, and the folders of processes that are gone (killed, crashed, timed out, as
// the jobs of -fork=N are) are removed when the next one starts, so none pile up.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace lg::fuzz {

inline std::filesystem::path ScratchRoot() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

inline const std::filesystem::path& ScratchFolder(std::string_view name) {
  namespace fs = std::filesystem;
  // Never destroyed: the exit handler needs it after static destructors have run.
  static const fs::path* dir = [name] {
    const fs::path root = ScratchRoot();
    const std::string prefix = "lg-fuzz-" + std::string(name) + "-";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root, ec)) {
      const std::string file = e.path().filename().string();
      if (file.rfind(prefix, 0) != 0) continue;
      const long pid = std::strtol(file.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        fs::remove_all(e.path(), ec);
      }
    }
    auto* d = new fs::path(root / (prefix + std::to_string(::getpid())));
    fs::create_directories(*d, ec);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ScratchFolder(""), ignored);
    });
    return d;
  }();
  return *dir;
}

inline void Put(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace lg::fuzz
