/*
 * Keeps a table of paths by name, filled by registration; looking up a name that was never
 * registered ends the program.
 */
#include "test_paths.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string>& Paths() {
    // Built at first use, so registration works even during static initialisation.
    static std::map<std::string, std::string> paths;
    return paths;
}

}  // namespace

bool VekRegisterTestPath(const char* name, const char* path) {
    Paths()[name] = path;
    return true;
}

const char* VekTestPath(const char* name) {
    const auto found = Paths().find(name);
    if (found == Paths().end()) {
        std::fprintf(stderr, "This test program was built without the path %s.\n", name);
        std::abort();
    }
    return found->second.c_str();
}
