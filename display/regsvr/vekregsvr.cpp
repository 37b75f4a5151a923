// vekregsvr: registers component libraries in the configuration root by calling their
// DllRegisterServer, so that programs find their classes by ProgID.
#include "platform/com/loader.h"
#include "platform/com/registry.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vekregsvr <component library>...\n");
        return 2;
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::filesystem::path lib = std::filesystem::absolute(argv[i], ec);
        HRESULT hr = RegisterServerLibrary(lib.string());
        if (Failed(hr)) {
            std::fprintf(stderr, "vekregsvr: %s: error 0x%08X %s\n", lib.c_str(), static_cast<unsigned>(hr),
                         ComponentLoadError().c_str());
            ++failed;
        } else {
            std::printf("vekregsvr: %s registered in %s\n", lib.c_str(), ComponentRegistryPath().c_str());
        }
    }
    return failed ? 1 : 0;
}
