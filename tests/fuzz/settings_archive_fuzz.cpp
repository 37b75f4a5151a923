// Fuzz target of the settings archive reader ("vek.cfg"): an archive either fails to read with an
// exception, or what it gave can be written, and that writing reads back to the same bytes.
#include "fuzz_support.h"

#include "model/settings/settings_archive.h"
#include "platform/archive.h"

#include <span>
#include <vector>

namespace {

std::vector<uint8_t> Write(const CSysPara& para)
{
    try {
        CArchive ar(CArchive::store);
        CSysPara copy = para;
        SerializeSysPara(ar, copy);
        return ar.TakeBytes();
    } catch (...) {
        vekfuzz::Fail("settings that were read cannot be written");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    CSysPara para;
    try {
        CArchive ar {std::span<const uint8_t>(data, size)};
        SerializeSysPara(ar, para);
    } catch (...) {
        return 0;
    }
    const std::vector<uint8_t> written = Write(para);
    CSysPara again;
    try {
        CArchive ar {std::span<const uint8_t>(written)};
        SerializeSysPara(ar, again);
    } catch (...) {
        vekfuzz::Fail("a settings archive the program wrote does not read again");
    }
    if (Write(again) != written)
        vekfuzz::Fail("written settings read back differently");

    // The file form, as the program reads "vek.cfg".
    const std::filesystem::path path = vekfuzz::WriteInput("vek.cfg", data, size);
    CSysPara fromFile;
    if (!fromFile.ReadCfgFile(path.c_str()))
        vekfuzz::Fail("the file form refused what the archive form read");
    return 0;
}
