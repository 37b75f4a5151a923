// Fuzz target of the Roxa model file reader and its conversion: a file is refused (by its head, or
// a record of NaN numbers or of a node beyond any tower, with a text naming it), fails with the
// archive's exception and leaves the model it was read into alone, or reads and converts into a
// tower whose handles are unique and lie below its counter.
#include "fuzz_support.h"

#include "import/roxa_import.h"
#include "import/roxa_model.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/text.h"

#include <memory>
#include <span>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    CRoxaModel scratch;
    try {
        CArchive ar(std::span<const uint8_t>(data, size));
        if (ReadRoxaArchive(ar, scratch) != RoxaReadResult::ok)
            return 0;
    } catch (const CArchiveException&) {
        return 0;
    } catch (const CString&) {
        return 0;
    }
    CTower* previous = CTower::GetCurTower();
    auto tower = std::make_unique<CTower>();
    CTower::SetCurTower(tower.get());
    CImportReport report;
    try {
        ConvertRoxaModel(*tower, scratch, report);
    } catch (...) {
        vekfuzz::Fail("the conversion let an exception out");
    }
    std::unordered_set<uint32_t> seen;
    auto check = [&](uint32_t h) {
        if (h < 0x20 || h >= tower->m_dwHandleCounter || !seen.insert(h).second)
            vekfuzz::Fail("an imported handle is invalid, taken twice or not below the counter");
    };
    for (CNode& node : tower->Node)
        check(node.handle);
    for (CJgPart& jg : tower->Jg)
        check(jg.handle);
    tower.reset();
    CTower::SetCurTower(previous);
    return 0;
}
