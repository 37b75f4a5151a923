// CellValue: the type tag, the owned heap text and its release.
#include "model/base/tagged_value.h"
#include "model/base/handlelist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CellValue, ConvertFlagDecidesWhetherAnEmptyValueTakesText)
{
    CellValue v;
    EXPECT_EQ(v.type, CellValue::kEmpty);
    EXPECT_FALSE(v.SetString("G1", 0));
    EXPECT_EQ(v.type, CellValue::kEmpty);
    EXPECT_EQ(v.GetString(), nullptr);
    EXPECT_FALSE(v.SetString(nullptr, 1));
    EXPECT_TRUE(v.SetString("角钢G1", 1));
    EXPECT_EQ(v.type, CellValue::kText);
    EXPECT_STREQ(v.GetString(), "角钢G1");
    // A text value takes a new text without the flag.
    EXPECT_TRUE(v.SetString("x", 0));
    EXPECT_STREQ(v.GetString(), "x");
}

TEST(CellValue, SecondTextResizesTheBlock)
{
    CellValue v;
    ASSERT_TRUE(v.SetString("short", 1));
    const std::string longer(300, 'k');
    ASSERT_TRUE(v.SetString(longer.c_str(), 0));
    EXPECT_EQ(v.GetString(), longer);
    ASSERT_TRUE(v.SetString("", 0));
    EXPECT_STREQ(v.GetString(), "");
    // The value's own text (or a part of it) may be set again.
    ASSERT_TRUE(v.SetString("abcdef", 0));
    ASSERT_TRUE(v.SetString(v.GetString() + 2, 0));
    EXPECT_STREQ(v.GetString(), "cdef");
}

TEST(CellValue, FreeAndSetType)
{
    CellValue v;
    v.Free();  // on an empty value: nothing
    EXPECT_EQ(v.type, CellValue::kEmpty);
    EXPECT_EQ(v.payload.bits, 0u);

    ASSERT_TRUE(v.SetString("text", 1));
    v.SetType(CellValue::kText);  // same type: the text stays
    EXPECT_STREQ(v.GetString(), "text");
    v.SetType(3);
    EXPECT_EQ(v.type, 3);
    EXPECT_EQ(v.payload.bits, 0u);
    EXPECT_FALSE(v.SetString("again", 0));

    ASSERT_TRUE(v.SetString("again", 1));
    v.Free();
    EXPECT_EQ(v.type, CellValue::kText);  // the type stays
    EXPECT_EQ(v.GetString(), nullptr);
    EXPECT_TRUE(v.SetString("after free", 0));
    EXPECT_STREQ(v.GetString(), "after free");
}

TEST(CellValue, CopiesOwnTheirTextAndListsFreeThem)
{
    CellValue a;
    ASSERT_TRUE(a.SetString("G2", 1));
    CellValue b(a);
    ASSERT_NE(b.GetString(), a.GetString());
    EXPECT_STREQ(b.GetString(), "G2");
    CellValue c;
    c = b;
    a.SetString("changed", 0);
    EXPECT_STREQ(c.GetString(), "G2");
    CellValue d(std::move(c));
    EXPECT_STREQ(d.GetString(), "G2");
    EXPECT_EQ(c.type, CellValue::kEmpty);

    CHandleList<CellValue> items;
    items.AppendNode()->SetString("one", 1);
    items.append(d);
    EXPECT_STREQ(items.GetTail()->GetString(), "G2");
    items.Empty();  // the sanitizer build reports any text left behind
}

}  // namespace
