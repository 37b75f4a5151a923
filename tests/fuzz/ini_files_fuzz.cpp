// Fuzz target of the INI reader behind the profile ("MORVANE.ini") and the registry file
// ("registry.ini"): the bytes are the profile file; every section and entry it gives can be read
// through the profile functions, and a value written into it reads back.
#include "fuzz_support.h"

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    // The configuration root is the fuzz target's VEK_HOME.
    const std::filesystem::path profile = vekfuzz::WriteInput(GetProfileFilePath().filename().c_str(), data, size);

    CIniFile ini;
    if (!ini.Load(profile))
        vekfuzz::Fail("a profile file that exists cannot be read");
    CString section = "Settings";
    for (const CIniFile::Section& s : ini.Sections()) {
        section = s.name;
        for (const auto& [entry, value] : s.entries) {
            GetProfileInt(s.name, entry, 0);
            if (GetProfileString(s.name, entry, "\x01") != ini.Get(s.name, entry).value_or("\x02"))
                vekfuzz::Fail("an entry of the file reads differently through the profile");
        }
    }
    GetRegistryString("Software\\Halcyra\\Vek\\Settings", "Fuzz", "");
    if (!WriteProfileString(section, "FuzzEntry", " a=b\\c\n"))
        vekfuzz::Fail("a value cannot be written into a profile that was read");
    if (GetProfileString(section, "FuzzEntry") != " a=b\\c\n")
        vekfuzz::Fail("a value written into the profile reads back differently");
    return 0;
}
