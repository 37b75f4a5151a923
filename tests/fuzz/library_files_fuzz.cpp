// Fuzz target of the library file readers: the first byte chooses the angle gauge (".jgg"),
// angle size (".jgt") or bolt size (".lst") file, the rest is the file. A file either fails to
// read (with the reader's message) or fills the table; a table that was read can be written,
// and its written file reads back to a table that writes the same file.
#include "fuzz_support.h"

#include "model/library/library_files.h"
#include "model/library/library_tables.h"
#include "platform/files.h"

#include <string>

namespace {

struct Kind {
    const char* name;
    void (*readWrite)(const char*, int);
};

const Kind kKinds[] = {
    {"library.jgg", ReadWriteZhunJuFile},
    {"library.jgt", ReadWriteJgGuiGeFile},
    {"library.lst", ReadWriteLsGuiGeFile},
};

std::string WriteAndRead(const Kind& kind, const char* name)
{
    const std::filesystem::path path = vekfuzz::Home() / name;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    kind.readWrite(path.c_str(), 1);
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        vekfuzz::Fail(std::string("a table that was read cannot be written as ") + kind.name);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    static const JgZhunJuTable gauges = JgZhunJuTbl;
    static const JgGuiGeTable angles = JgGuiGeTbl;
    static const LsGuiGeTable bolts = LsGuiGeTbl;
    JgZhunJuTbl = gauges;
    JgGuiGeTbl = angles;
    LsGuiGeTbl = bolts;
    if (size == 0)
        return 0;
    const Kind& kind = kKinds[data[0] % 3];
    const std::filesystem::path input = vekfuzz::WriteInput(kind.name, data + 1, size - 1);
    kind.readWrite(input.c_str(), 0);

    const std::string first = WriteAndRead(kind, "written");
    kind.readWrite((vekfuzz::Home() / "written").c_str(), 0);
    if (WriteAndRead(kind, "again") != first)
        vekfuzz::Fail(std::string("a written ") + kind.name + " file reads back differently");
    return 0;
}
