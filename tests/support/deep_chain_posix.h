// Very deep folder chains, built and removed by handles, since their whole paths are far longer
// than any path the system accepts at once.
#pragma once

#include <string>

namespace oxl::test {

// Builds a chain of `depth` folders named "d" below `root` with a file "bottom.txt" at the
// bottom. False when a level could not be made.
bool MakeDeepChain(const std::string& root, int depth);

// Removes such a chain from the bottom up, again by handles.
void RemoveDeepChain(const std::string& root, int depth);

}  // namespace oxl::test
