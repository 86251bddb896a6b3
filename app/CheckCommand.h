#pragma once
// `boxing check [PATH...]`: checks scene and asset files (or folders of them) without running them.

#include <ostream>
#include <string>
#include <vector>

// Prints every error, one per line, then a line with the counts. Returns the exit status: 0 when
// every file is sound, 1 otherwise. The runner passes the assets folder when no path is given.
int RunCheck(const std::vector<std::string>& paths, std::ostream& out);
