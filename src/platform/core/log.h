// The platform log: short lines to stderr, also kept for dumps and tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lg {

class Log {
 public:
  static void Write(std::string_view line);
  static const std::vector<std::string>& Lines();
  static void Clear();
  static bool Contains(std::string_view fragment);
  static void SetEcho(bool toStderr);  // tests silence stderr
};

}  // namespace lg
