// Exchange of members with named controls: number texts, the standard refusals, fixed widths in
// code page 936 bytes, radio groups and combo texts.
#include "dialogs/data_exchange.h"
#include "dialogs/dialog_behaviour.h"
#include "dialogs/memory_controls.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Exercises the exchange between dialog members and named controls, along with the number
// formatting and combo matching it relies on. DoDataExchange lists the members once, and
// UpdateData runs that list in either direction: false loads the controls, true reads them back
// and checks them. A refused value makes UpdateData return false, shows a message through the
// scripted UI and focuses the control. The number and combo tests call their functions directly,
// without the fixture.
TEST(NumberText, ShortestTextThatReadsBackOrTheGivenFormat)
{
    // A null format picks the short default text: 0.1 + 0.2 is slightly above 0.3 in a double yet
    // gives "0.3", and -1e-12 gives "0" without a minus sign.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        { 1500, nullptr, "1500" },
        { 0.25, nullptr, "0.25" },
        { -3.5, nullptr, "-3.5" },
        { 0.1 + 0.2, nullptr, "0.3" },
        { -1e-12, nullptr, "0" },
        { 123456789.125, nullptr, "123456789.125" },
        { 92.04, "%.1f", "92.0" },
        { 21.5, "%.1f", "21.5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText(c.value, c.format), CString(c.text)) << c.value;
}

struct Members {
    CString partNo;
    int32_t count = 0;
    double length = 0;
    int32_t side = 0;
};

// Holds the members by reference, so a test sets and reads them directly around UpdateData.
class Behaviour : public CDialogBehaviour {
public:
    explicit Behaviour(Members& m) : m(m) {}
    void DoDataExchange(CDataExchange& dx) override
    {
        DDX_Text(dx, "partNo", m.partNo);
        // Each check follows the exchange of its own member, since on saving it tests the value
        // just read. On loading, this one also sets the control's byte limit.
        DDV_MaxBytes(dx, "partNo", m.partNo, 8);
        DDX_Text(dx, "count", m.count);
        DDX_Text(dx, "length", m.length);
        DDV_MinMaxDouble(dx, "length", m.length, 0, 2000);
        DDX_Radio(dx, "side", m.side);
    }
    Members& m;
};

class DataExchangeTest : public testing::Test {
protected:
    DataExchangeTest() { ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; }); }
    ~DataExchangeTest() override { ui.Verify(); }
    // Declaration order matters: scope is built from ui and b from m, so each source must come
    // first.
    CScriptedUI ui;
    CScopedUI scope { ui };
    CMemoryControls controls { { "partNo", "count", "length", "side" } };
    Members m;
    Behaviour b { m };
};

TEST_F(DataExchangeTest, LoadingFillsAndLimitsTheControls)
{
    m.partNo = "A-12";
    m.count = 4;
    m.length = 1250.5;
    m.side = 1;
    ASSERT_TRUE(b.UpdateData(controls, false));
    EXPECT_EQ(controls.GetText("partNo"), CString("A-12"));
    EXPECT_EQ(controls.At("partNo").maxBytes, 8);
    EXPECT_EQ(controls.GetText("count"), CString("4"));
    EXPECT_EQ(controls.GetText("length"), CString("1250.5"));
    EXPECT_EQ(controls.GetValue("side"), 1);
    EXPECT_TRUE(controls.Unknown().empty());
}

TEST_F(DataExchangeTest, RefusalsShowTheStandardTextAndFocusTheControl)
{
    ASSERT_TRUE(b.UpdateData(controls, false));
    const struct {
        const char* control;
        const char* text;
        const char* message;
    } cases[] = {
        { "count", "4x", "请输入一个整数。" },
        { "count", "", "请输入一个整数。" },
        { "length", "abc", "请输入一个数字。" },
        { "length", "2000.5", "请输入一个介于0和2000之间的数。" },
    };
    for (const auto& c : cases) {
        // Reloading replaces the bad text of the previous case; otherwise an empty count would
        // still be refused when the length is being tested.
        ASSERT_TRUE(b.UpdateData(controls, false));
        controls.At(c.control).text = c.text;
        EXPECT_FALSE(b.UpdateData(controls, true)) << c.control << " " << c.text;
        EXPECT_EQ(ui.LastMessage(), CString(c.message));
        EXPECT_EQ(controls.Focus(), c.control);
    }
}

TEST_F(DataExchangeTest, FixedWidthsCountCodePage936BytesAndCutBetweenCharacters)
{
    ASSERT_TRUE(b.UpdateData(controls, false));
    // Four Chinese characters are eight bytes: they fit; a ninth byte does not.
    controls.At("partNo").text = "角钢角钢";
    EXPECT_TRUE(b.UpdateData(controls, true));
    EXPECT_EQ(m.partNo, CString("角钢角钢"));
    controls.At("partNo").text = "角钢角钢1";
    EXPECT_FALSE(b.UpdateData(controls, true));
    EXPECT_EQ(ui.LastMessage(), CString("请输入不超过8个字符。"));
    // A longer stored text is shown cut between characters: "A角钢角钢" is 9 bytes, "A角钢角" 7.
    m.partNo = "A角钢角钢";
    // Loading cuts where saving refuses. Byte 8 is the first half of the last character, so that
    // character is dropped whole.
    ASSERT_TRUE(b.UpdateData(controls, false));
    EXPECT_EQ(controls.GetText("partNo"), CString("A角钢角"));
}

TEST(CBString, ChoosesTheEqualEntryOrShowsTheText)
{
    CMemoryControls controls;
    controls.SetItems("size", { "6.8M20X50", "6.8M20X55" });
    CDataExchange load(controls, false);
    CString text = "6.8m20x55";
    DDX_CBString(load, "size", text);
    // The match ignores case: "6.8m20x55" selects the second entry.
    EXPECT_EQ(controls.GetValue("size"), 1);
    text = "8.8M20X60";
    DDX_CBString(load, "size", text);
    // Without an equal entry nothing is selected, and the text itself is shown so that the value
    // stays visible.
    EXPECT_EQ(controls.GetValue("size"), -1);
    EXPECT_EQ(controls.GetText("size"), text);
}

} // namespace
