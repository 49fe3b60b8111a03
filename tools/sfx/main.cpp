/*
 * Passes the arguments, without the program name, to runCli.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lg::sfx::runCli(args, std::cout, std::cerr);
}
