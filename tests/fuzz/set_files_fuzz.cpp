// Fuzz target of the plug-in's settings file reader ("map.set" and other ".set" files): any bytes
// read into the record without a fault; the values that later divide stay in their ranges; the
// record read can be written and read again.
#include "fuzz_support.h"

#include "cadplugin/settings/sys_set_para.h"
#include "platform/codepage.h"

#include <cmath>
#include <string_view>

namespace {

void CheckRanges(const CSysSetPara& set, const char* which)
{
    const double sizes[] = { set.LsGuigeTextSize, set.PartGuigeTextSize, set.PartNoTextSize, set.JgOddmentTextSize,
                             set.DimTextSize, set.TblHeaderTextSize, set.TblCommonTextSize, set.TblContentTextSize,
                             set.SimTriScale };
    for (double size : sizes)
        if (!(size > 0.0) || !std::isfinite(size))
            vekfuzz::Fail(std::string("a text size or scale that divides is out of range after the ") + which + " read");
    if (set.PartRowsN < 1 || set.RowHigh < 1 || set.nColumnWidth < 1)
        vekfuzz::Fail(std::string("a row count, height or width that divides is out of range after the ") + which + " read");
    if (set.LsKongStyle < 0 || set.LsKongStyle > 2)
        vekfuzz::Fail("the bolt hole style is outside 0 to 2");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    CSysSetPara set;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)DrawSetFileCutShort(bytes);
    ParseDrawSetFile(bytes, set);
    CheckRanges(set, "first");
    const auto written = TryUtf8ToCp936(DrawSetFileText(set).View());
    if (!written)
        vekfuzz::Fail("a record read from a settings file cannot be written in code page 936");
    CSysSetPara again;
    ParseDrawSetFile(*written, again);
    CheckRanges(again, "second");
    return 0;
}
