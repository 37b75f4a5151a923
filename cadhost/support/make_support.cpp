// cadsupport FOLDER: writes the drawings of the support folder; run by the build into the
// program folder's "Sys/".
#include "cadhost/support/support_drawings.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: cadsupport FOLDER\n", stderr);
        return 2;
    }
    std::string error;
    if (!cad::support::WriteSupportFolder(argv[1], &error)) {
        std::fprintf(stderr, "cadsupport: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
