/*
 * Replaces a whole file in one step, or says why it could not. The path is checked, its links are
 * resolved, and the data goes to a temporary file beside the target, which is flushed and then
 * renamed. That order keeps the old content in place until the new is complete.
 */
#include "platform/storage/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lg {

namespace fs = std::filesystem;

std::string WhyNotAFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // A path that does not exist may set `ec` as well, yet it is a fine place for a new file.
  if (ec && st.type() != fs::file_type::not_found) return "cannot be reached: " + ec.message();
  switch (st.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
      return {};
    case fs::file_type::directory:
      return "is a folder, not a file";
    case fs::file_type::fifo:
      return "is a pipe, not a file";
    case fs::file_type::block:
    case fs::file_type::character:
      return "is a device, not a file";
    case fs::file_type::socket:
      return "is a socket, not a file";
    default:
      return "is not a regular file";
  }
}

fs::path WriteTarget(const fs::path& path) {
  fs::path p = path;
  std::error_code ec;
  // As many links as the system itself follows before it calls it a loop.
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    // A relative link counts from the link's own folder: /a/link to ../b/f becomes /a/../b/f.
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

std::string WriteFileAtomically(const fs::path& path, std::string_view data) {
  if (std::string why = WhyNotAFile(path); !why.empty()) return why;
  const fs::path target = WriteTarget(path);
  std::error_code ec;
  // An error here is not looked at, as opening the file below then fails and reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

  const std::string tmp = target.string() + ".tmp";
  auto failed = [&](const char* what) {
    // The message is built before the unlink, which could change errno.
    std::string why = std::string(what) + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return why;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed("cannot write");
  // A write may take only part: if 4 of 10 bytes go, the next call offers the other 6. Empty data
  // skips the loop and leaves an empty file.
  for (size_t done = 0; done < data.size();) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      std::string why = failed("cannot write");
      ::close(fd);
      return why;
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, or a power loss could leave the new name on unfinished content.
  if (::fsync(fd) != 0) {
    std::string why = failed("cannot write");
    ::close(fd);
    return why;
  }
  if (::close(fd) != 0) return failed("cannot write");
  if (::rename(tmp.c_str(), target.c_str()) != 0) return failed("cannot replace");
  // The rename itself reaches the disk with the folder.
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace lg
