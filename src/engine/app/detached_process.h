#pragma once
// Starting a program that outlives the call: fork, exec, no shell, nothing left to reap.

#include <string>
#include <vector>

namespace hw {

/// The executable file `program` names: itself when it holds a '/', else the first match on
/// PATH; "" when there is none.
std::string find_program(const std::string& program);

/// Starts the executable at `path` with `arguments` (argv[1] onwards, passed as they are) and
/// standard input from /dev/null, detached so that no child is left to wait for. Returns false
/// when the process could not be made; an exec failure after that is the child's own (it exits
/// with 127).
bool start_detached(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace hw
