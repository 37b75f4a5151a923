// Undo steps that do not fit the rings: the history is cleared or cut back, never left inconsistent.
#include "model/tower/tower.h"
#include "model/tower/undo.h"

#include <gtest/gtest.h>

namespace {

class UndoOverflowTest : public ::testing::Test {
protected:
    UndoOverflowTest() { buffers.OnViewUpdate(); }
    // A step of kind 0 that records n new nodes' handles.
    void Step(int n, uint32_t first)
    {
        CUndoStep step(UNDO_NEW_NODES, buffers);
        for (int i = 0; i < n; ++i)
            step.AddHandle(first + i);
    }
    CUndoBuffers buffers;
};

TEST_F(UndoOverflowTest, AStepLargerThanTheRingClearsTheHistory)
{
    Step(3, 0x100);
    Step(500, 0x200); // 501 entries in a ring of 400
    EXPECT_EQ(buffers.kinds.GetCount(), 0);
    EXPECT_EQ(buffers.handles.GetCount(), 0);
}

TEST_F(UndoOverflowTest, OlderStepsCutByTheRingAreForgottenWhole)
{
    for (int i = 0; i < 80; ++i)
        Step(4, 0x1000 + 16 * i); // 80 x 5 = 400 entries: full
    EXPECT_EQ(buffers.handles.GetCount(), 400);
    Step(4, 0x9000); // drops the oldest five: exactly the first step
    EXPECT_EQ(buffers.kinds.GetCount(), 80);
    Step(1, 0x9100); // drops two entries: the second step is cut and goes entirely
    EXPECT_EQ(buffers.kinds.GetCount(), 80);
    EXPECT_EQ(buffers.handles.GetCount(), 400 - 3);
    // Every remaining record is whole: popping all kinds consumes the handles exactly.
    int32_t kind = 0;
    int32_t records = 0;
    while (buffers.kinds.Pop(kind)) {
        int32_t count = 0;
        ASSERT_TRUE(buffers.handles.Pop(count));
        for (int32_t i = 0; i < count; ++i) {
            int32_t h = 0;
            ASSERT_TRUE(buffers.handles.Pop(h));
        }
        ++records;
    }
    EXPECT_EQ(records, 80);
    EXPECT_EQ(buffers.handles.GetCount(), 0);
}

TEST_F(UndoOverflowTest, StepsThatFitLeaveTheHistoryAlone)
{
    Step(2, 0x100);
    Step(3, 0x200);
    EXPECT_EQ(buffers.kinds.GetCount(), 2);
    EXPECT_EQ(buffers.handles.GetCount(), 7);
}

} // namespace
