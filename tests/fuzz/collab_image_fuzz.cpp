// Fuzz target of the model image reader: the first byte picks the layout (task load, data update,
// upload) and the way of reading (load, merge into a small tower). A refused image leaves the
// tower as it was; an accepted one writes an image that reads again.
#include "fuzz_support.h"

#include "collab/model_image.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <string>
#include <vector>

namespace {

std::string ImageOf(CTower& t)
{
    CMemBuffer buf(0);
    WriteModelImage(t, buf, TaskLoadLayout(), 0);
    return std::string(buf.GetBufferPtr(), size_t(buf.GetLength()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    if (size == 0)
        return 0;
    CTower tower;
    CTower* previous = CTower::SetCurTower(&tower);
    CNode* node = tower.Node.Add(true);
    node->permission = 0x2;
    std::string before = ImageOf(tower);
    ImageLayout layouts[] = {TaskLoadLayout(), UpdateLayout(0x2), UpdateLayout(0x80000002u), UploadLayout(2),
                             UploadLayout(0)};
    const ImageLayout& layout = layouts[data[0] % 5];
    ImageRead mode = (data[0] / 5) % 2 ? ImageRead::Merge : ImageRead::Load;
    int32_t task = 0;
    std::string error;
    // The server's owner check sees every record an upload's merge would take.
    const int32_t uploader = data[0] % 5 == 3 ? 2 : 0;
    ImageVetting vet;
    if (data[0] % 5 >= 3)
        vet = [&](CTower& records) {
            std::vector<uint32_t> foreign = ForeignRecords(tower, records, uploader);
            DescribeParts(tower, foreign);
            return foreign.empty();
        };
    bool ok = ReadModelImage(tower, reinterpret_cast<const char*>(data + 1), size - 1, layout, mode, &task, &error, vet);
    if (!ok && ImageOf(tower) != before)
        vekfuzz::Fail("a refused image changed the tower");
    if (ok) {
        // Links between objects are sound: the image writes and reads back.
        std::string image;
        try {
            image = ImageOf(tower);
        } catch (const CPtrException&) {
            // A bolt reference without its bolt cannot come from the reader.
            vekfuzz::Fail("an accepted image left a broken bolt reference");
        } catch (const std::exception& e) {
            vekfuzz::Fail(std::string("an accepted image cannot be written again: ") + e.what());
        } catch (...) {
            vekfuzz::Fail("an accepted image cannot be written again");
        }
        CTower again;
        CTower::SetCurTower(&again);
        if (!ReadModelImage(again, image.data(), image.size(), TaskLoadLayout(), ImageRead::Load, &task, &error))
            vekfuzz::Fail("an image the program wrote cannot be read: " + error);
        CTower::SetCurTower(&tower);
    }
    CTower::SetCurTower(previous);
    return 0;
}
