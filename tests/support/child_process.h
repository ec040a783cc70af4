// Starts a program as a child process whose standard output and error go
// to one file.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lbtest {

// args[0] is the program's path. The child's pid, or -1.
pid_t StartWithOutput(std::vector<std::string> args, const std::string& outPath);

}  // namespace lbtest
