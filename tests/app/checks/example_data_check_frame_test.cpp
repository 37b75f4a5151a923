// The shipped examples pass the program's own 数据完整性校验 (F3) through the main frame: the anchor
// bolts of a foot's base plate, whose normal the plate gives, are whole.
#include "view_clicks.h"

#include <string>

using namespace frametest;

namespace {

class ExampleDataCheckFrame : public ViewClicksFrame, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        const std::filesystem::path path
            = std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / GetParam();
        StartOn({ path.string() });
    }
};

TEST_P(ExampleDataCheckFrame, PassesTheDataCheck)
{
    ASSERT_GT(tower->Node.GetNodeNum(), 0);
    FromMenu(33008); // 文件 > 数据完整性校验
    EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!"));
}

INSTANTIATE_TEST_SUITE_P(ShippedExamples, ExampleDataCheckFrame,
    ::testing::Values("tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        for (char& c : name) {
            if (c == '-' || c == '.')
                c = '_';
        }
        return name;
    });

} // namespace
