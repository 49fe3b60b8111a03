/*
 * Keeps each written line in memory until Clear() and, while echo is on, also prints it to stderr.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace lg {

namespace {
// A function-local static is built on first use, so logging works even during another file's
// static initialization.
std::vector<std::string>& Store() {
  static std::vector<std::string> lines;
  return lines;
}
bool& Echo() {
  static bool echo = true;
  return echo;
}
}  // namespace

void Log::Write(std::string_view line) {
  Store().emplace_back(line);
  if (Echo()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

const std::vector<std::string>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool toStderr) { Echo() = toStderr; }

bool Log::Contains(std::string_view fragment) {
  for (const auto& l : Store()) {
    if (l.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace lg
