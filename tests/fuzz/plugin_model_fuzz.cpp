// Fuzz target of the plug-in's model reader (ImportVek's header and body, of any version): a file
// is refused with a message or read, and after a read no pointer of the model leads to a freed
// object.
#include "fuzz_support.h"

#include "cadplugin/model/import_vek.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/tower/tower_integrity.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    // The reader replaces the gauge table: every input starts from the same one.
    static const JgZhunJuTable gauges = JgZhunJuTbl;
    JgZhunJuTbl = gauges;
    CTower& tower = PluginTower();
    tower.Empty();
    if (ReadPluginModel(std::span<const uint8_t>(data, size))) {
        const std::vector<std::string> pointers = CheckTowerPointers(tower);
        if (!pointers.empty())
            vekfuzz::Fail("after the plug-in's read: " + pointers.front());
    }
    tower.Empty();
    return 0;
}
