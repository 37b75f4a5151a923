// Fuzz target of the BMP reader (CDib::Read): a file is refused with a message or read, and a
// bitmap that was read writes a file that reads back to the same bitmap.
#include "fuzz_support.h"

#include "display/dib.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    CDib dib;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (!dib.Read(in))
        return 0;
    std::ostringstream out;
    if (!dib.Write(out))
        vekfuzz::Fail("a bitmap that was read cannot be written");
    CDib again;
    std::istringstream back(out.str());
    if (!again.Read(back))
        vekfuzz::Fail("a bitmap the program wrote cannot be read again");
    if (again.Bits() != dib.Bits() || again.Width() != dib.Width() || again.Height() != dib.Height())
        vekfuzz::Fail("a bitmap written reads back differently");
    return 0;
}
