// Fuzz target of the Pemra node/member file and member information file readers and the tower
// built from them: the first two bytes give the length of the node file, the rest after it is
// the information file. The import either fails (its reason shown) or builds a tower whose
// angles all have both end nodes.
#include "fuzz_support.h"

#include "import/pemra_import.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    if (size < 2)
        return 0;
    const size_t datSize = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    const std::filesystem::path dat = vekfuzz::WriteInput("JgNode.dat", data + 2, datSize);
    vekfuzz::WriteInput("JgNode.ifo", data + 2 + datSize, size - 2 - datSize);
    CTower* previous = CTower::GetCurTower();
    auto tower = std::make_unique<CTower>();
    CTower::SetCurTower(tower.get());
    bool built = false;
    try {
        CPemraImport import;
        built = import.ImportTower(tower.get(), dat, nullptr);
    } catch (...) {
        vekfuzz::Fail("the import let an exception out");
    }
    if (built) {
        for (CJgPart& jg : tower->Jg)
            if (!jg.startNode || !jg.endNode)
                vekfuzz::Fail("an imported angle lacks an end node");
    }
    tower.reset();
    CTower::SetCurTower(previous);
    return 0;
}
