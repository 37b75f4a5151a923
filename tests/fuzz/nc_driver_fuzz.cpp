// Fuzz target of the angle NC driver reader, its check and the template language: the bytes are a
// driver file; every template line and every directory block is rendered for an angle with holes
// on both legs, in both print modes.
#include "fuzz_support.h"

#include "output/nc/jg_nc_writer.h"

namespace {

f3dCircle Hole(double along, double gauge, double diameter)
{
    f3dCircle c;
    c.centre = f3dPoint(along, gauge, 0);
    c.radius = diameter / 2;
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    CJgNcWriter writer;
    writer.driver.LoadDriverText(std::string_view(reinterpret_cast<const char*>(data), size));
    const CJgNcDriver& d = writer.driver;
    if (d.fileExtension.size() > CJgNcDriver::kExtensionMax || d.q235Code.size() > CJgNcDriver::kCodeMax
        || d.q345Code.size() > CJgNcDriver::kCodeMax)
        vekfuzz::Fail("a driver text is longer than its field");
    for (const CJgNcHoleCode& code : d.holeCodes)
        if (code.code.empty() || code.code.size() > CJgNcDriver::kCodeMax)
            vekfuzz::Fail("a hole code is empty or longer than its field");
    for (const CJgNcDirBlock& block : d.dirBlocks)
        if (block.fileName.size() > CJgNcDriver::kDirFileNameMax)
            vekfuzz::Fail("a directory file name is longer than its field");
    // The command refuses a driver with a fault; one without has a part record to write.
    const std::string fault = d.Fault();
    if (fault.empty() && d.recordLines.empty())
        vekfuzz::Fail("a driver without part records passed as usable");

    writer.wingWide = 63;
    writer.wingThick = 5;
    writer.length = 1234.56;
    writer.partNo = "101";
    writer.holesX = { Hole(300, 25, 20), Hole(90, 30, 16) };
    writer.holesY = { Hole(160, 35, 24) };
    size_t lineBytes = 0;
    for (const std::string& line : d.recordLines)
        lineBytes += line.size() + 1;
    for (NcPrintMode mode : { NcPrintMode::Text, NcPrintMode::Binary }) {
        writer.driver.printMode = mode;
        const std::string out = writer.RenderPartFile("A");
        // Each character of a line writes at most one field of at most 100 bytes (a number's text
        // at most a few hundred), and every line is written at most once per hole.
        if (out.size() > (lineBytes + 1) * 400 * 4)
            vekfuzz::Fail("a part file grew beyond the bounds of its fields");
        if (fault.empty() && mode == NcPrintMode::Text && out.empty())
            vekfuzz::Fail("a usable driver wrote an empty part file");
        if (mode == NcPrintMode::Text)
            for (size_t i = 0; i < out.size(); ++i)
                if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r'))
                    vekfuzz::Fail("a text-mode line break without its carriage return");
        for (const CJgNcDirBlock& block : d.dirBlocks) {
            std::string dir;
            writer.SetRenderMode(block.printMode);
            for (const std::string& line : block.recordLines)
                writer.WriteRecord(dir, line, nullptr);
            writer.ResetRenderMode();
        }
    }
    return 0;
}
