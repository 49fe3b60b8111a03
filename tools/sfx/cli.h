// The lg_sfx command line, callable in-process so tests see exactly what the build runs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lg::sfx {

// args excludes the program name. Returns the process exit status.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lg::sfx
