// Tests of CString: formatting, substrings, searching and editing, with Chinese text.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

// Format takes a CString or a std::string straight for %s, with no conversion at the call, mixed
// with integer, floating and character arguments.
TEST(CString, FormatTakesTextObjectsAndNumbers)
{
    CString name("角钢");
    std::string layer = "SZ1";
    CString s;
    s.Format("0X%X%s %s %d %.2f %c", 0x2Fu, name, layer, -5, 2.5, 'H');
    EXPECT_EQ(s, "0X2F角钢 SZ1 -5 2.50 H");
    // AppendFormat keeps the text already there and adds after it; %% gives one percent sign.
    s.AppendFormat("|%d%%", 50);
    EXPECT_EQ(s, "0X2F角钢 SZ1 -5 2.50 H|50%");
    EXPECT_EQ(FormatText("%s板", CString("0X20")), "0X20板");
}

TEST(CString, FormatLongOutput)
{
    // With the two brackets the result is 1002 bytes, so a formatter that cut its output at a
    // small fixed buffer would fail on the length or on the closing bracket.
    std::string big(1000, 'x');
    CString s;
    s.Format("[%s]", big);
    EXPECT_EQ(s.GetLength(), 1002);
    EXPECT_EQ(s.Left(2), "[x");
    EXPECT_EQ(s.Right(2), "x]");
}

TEST(CString, LengthsCountBytes)
{
    CString s("节点板");
    // Lengths are in bytes: three characters of three UTF-8 bytes make 9.
    EXPECT_EQ(s.GetLength(), 9);
    EXPECT_FALSE(s.IsEmpty());
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(CString(nullptr), "");
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString("abcdef", 3), "abc");
}

TEST(CString, Substrings)
{
    // A negative start counts as 0, a count past the end is cut, and a start past the end or a
    // negative count gives empty text. Offsets are bytes, so the second Chinese character starts
    // at 3.
    struct Case {
        const char* text;
        int first, count;
        const char* mid;
    } cases[] = {
        {"hello", 1, 3, "ell"}, {"hello", 3, 10, "lo"}, {"hello", -2, 2, "he"},
        {"hello", 9, 2, ""},    {"角钢100", 3, 3, "钢"}, {"角钢100", 6, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.text).Mid(c.first, c.count), c.mid) << c.text << " " << c.first;
    CString s("角钢L100X10");
    EXPECT_EQ(s.Mid(6), "L100X10");
    EXPECT_EQ(s.Left(6), "角钢");
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(3), "X10");
    EXPECT_EQ(s.Right(-1), "");
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString("abc,def").SpanExcluding(",;"), "abc");
}

TEST(CString, Searching)
{
    CString s("L100X10X10");
    EXPECT_EQ(s.Find('X'), 4);
    // The start index is where the search begins, but the result still counts from the beginning
    // of the text: from 5 the X at 4 is passed over and the one at 7 is found.
    EXPECT_EQ(s.Find('X', 5), 7);
    EXPECT_EQ(s.Find('Z'), -1);
    EXPECT_EQ(s.Find("X10"), 4);
    EXPECT_EQ(s.Find("X10", 5), 7);
    EXPECT_EQ(s.Find("X10", 99), -1);
    // A negative start finds nothing here, whereas Mid takes it as 0.
    EXPECT_EQ(s.Find("X10", -1), -1);
    EXPECT_EQ(s.ReverseFind('X'), 7);
    // The earliest place in the text wins, not the order within the set: L at 0 comes before X at
    // 4.
    EXPECT_EQ(s.FindOneOf("XL"), 0);
    CString c("请选择节点!");
    EXPECT_EQ(c.Find("节点"), 9);
    EXPECT_EQ(c.ReverseFind('!'), c.GetLength() - 1);
}

TEST(CString, Editing)
{
    CString s("a,b,,c");
    // Replace and Remove return how many places changed; Insert and Delete return the new length
    // in bytes.
    EXPECT_EQ(s.Replace(',', ';'), 3);
    EXPECT_EQ(s, "a;b;;c");
    EXPECT_EQ(s.Replace(";;", "角"), 1);
    EXPECT_EQ(s, "a;b角c");
    EXPECT_EQ(s.Replace("角", ""), 1);
    EXPECT_EQ(s.Remove(';'), 1);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.Insert(1, "钢"), 6);
    EXPECT_EQ(s, "a钢bc");
    // An index past the end appends.
    EXPECT_EQ(s.Insert(99, 'd'), 7);
    EXPECT_EQ(s, "a钢bcd");
    // One Chinese character is three bytes, so all three must go together: 7 - 3 = 4.
    EXPECT_EQ(s.Delete(1, 3), 4);
    EXPECT_EQ(s, "abcd");
    EXPECT_EQ(s.Delete(3, 10), 3);
    EXPECT_EQ(s.Delete(10), 3);
    CString r("aaa");
    // The replacement contains the searched text. Inserted text must not be searched again, or
    // this would never end.
    EXPECT_EQ(r.Replace("a", "aa"), 3);
    EXPECT_EQ(r, "aaaaaa");
}

TEST(CString, Trimming)
{
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {
        {"  角钢 \t\r\n", "角钢 \t\r\n", "  角钢", "角钢"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.text).TrimLeft(), c.left);
        EXPECT_EQ(CString(c.text).TrimRight(), c.right);
        EXPECT_EQ(CString(c.text).Trim(), c.both);
    }
    // Trimming a given character works at one end: the last zero of 00120 stays.
    EXPECT_EQ(CString("00120").TrimLeft('0'), "120");
    EXPECT_EQ(CString("1.500").TrimRight("0"), "1.5");
}

TEST(CString, CaseAndComparison)
{
    CString s("Q235角钢a");
    // Case changes reach ASCII letters alone; the bytes of the Chinese characters stay as they
    // are.
    EXPECT_EQ(CString(s).MakeUpper(), "Q235角钢A");
    EXPECT_EQ(CString(s).MakeLower(), "q235角钢a");
    EXPECT_EQ(CString("Vekora").CompareNoCase("VEKORA"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
    EXPECT_EQ(CString("b").Compare("a"), 1);
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("b") > "a");
    EXPECT_TRUE("角" == CString("角"));
    EXPECT_TRUE(CString("x") != "y");
}

TEST(CString, ConcatenationAndConversion)
{
    CString a("角");
    CString b = a + "钢" + std::string("L") + 'X';
    EXPECT_EQ(b, "角钢LX");
    b += "1";
    b += '0';
    b += CString("H");
    EXPECT_EQ(b, "角钢LX10H");
    EXPECT_EQ("<" + b, "<角钢LX10H");
    const char* p = b;
    EXPECT_STREQ(p, "角钢LX10H");
    EXPECT_EQ(b.Str(), std::string("角钢LX10H"));
    CString fromStd = std::string("std");
    EXPECT_EQ(fromStd, "std");
    // Equal texts must have equal hashes for the second x to be dropped.
    std::unordered_set<CString> set{CString("x"), CString("x"), CString("y")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CString, CharacterAccess)
{
    CString s("abc");
    EXPECT_EQ(s.GetAt(1), 'b');
    EXPECT_EQ(s[2], 'c');
    EXPECT_EQ(s[size_t{0}], 'a');
    // Reading at the length or at a negative index gives 0, and SetAt past the end changes
    // nothing.
    EXPECT_EQ(s.GetAt(3), 0);
    EXPECT_EQ(s.GetAt(-1), 0);
    s.SetAt(0, 'x');
    s.SetAt(10, 'y');
    EXPECT_EQ(s, "xbc");
}

TEST(CString, BufferAccess)
{
    CString s;
    char* buf = s.GetBuffer(10);
    // GetBuffer(10) leaves room for ten characters and the terminating zero, hence 11.
    std::snprintf(buf, 11, "%s", "L63X5");
    // Without an argument the new length is taken up to the terminating zero, so it must follow
    // the writing.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "L63X5");
    EXPECT_EQ(s.GetLength(), 5);
    buf = s.GetBufferSetLength(3);
    buf[2] = 'Z';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "L6Z");
}

TEST(CString, Tokenize)
{
    CString s("1,3-5,,7");
    int pos = 0;
    std::vector<std::string> tokens;
    // The loop tests pos after each call: it turns -1 when no token was found, so the last token,
    // 7, is still stored. The empty piece between two commas is skipped.
    for (CString t = s.Tokenize(",", pos); pos != -1; t = s.Tokenize(",", pos))
        tokens.push_back(t.Str());
    EXPECT_EQ(tokens, (std::vector<std::string>{"1", "3-5", "7"}));
}
