// Fuzz target of the handle list (".hst") and view file (".vew") readers: the first byte chooses
// the reader, the rest is the file.
#include "fuzz_support.h"

#include "app/viewsets/view_files.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    if (size == 0)
        return 0;
    std::vector<uint32_t> handles;
    if (data[0] % 2 == 0) {
        const std::filesystem::path path = vekfuzz::WriteInput("parts.hst", data + 1, size - 1);
        if (!ReadHandleListFile(path, &handles))
            vekfuzz::Fail("a handle list file that exists cannot be read");
        if (ParseHandleList(FormatHandleList(handles)) != handles)
            vekfuzz::Fail("a handle list written reads back differently");
    } else {
        const std::filesystem::path path = vekfuzz::WriteInput("view.vew", data + 1, size - 1);
        UCS_STRU ucs;
        if (ReadViewFile(path, &ucs, &handles) == ViewFileRead::cannotOpen)
            vekfuzz::Fail("a view file that exists cannot be opened");
    }
    return 0;
}
