// Condition filters: angles and nodes selected by keyword tokens with AND and OR groups.
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a small tower of nodes and angles, runs token lists over it and compares the selected
// elements and the messages shown with what is expected. A token list names the kind of element,
// then gives keywords with their values or group marks, and closes with "结束". A filter returns 1
// when it could evaluate the list and 0 when it could not, and fills a result list afresh on each
// call, so one test can run many conditions on the same tower. The tests compare the selected
// elements in creation order.
struct FilterTower {
    CTower tower;
    CScriptedUI ui;
    CHandleList<CPart*> parts;
    CHandleList<CNode*> nodes;

    FilterTower()
    {
        CTower::SetCurTower(&tower);
        // A failure reported by the scripted UI marks the running test as failed but does not stop
        // it.
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }

    CNode* Node(const char* layer, double x = 0, double y = 0, double z = 0)
    {
        CNode* n = tower.Node.Add(true);
        n->SetLayer(layer);
        n->pos.Set(x, y, z);
        return n;
    }

    // Sets only the angle's own fields: the nodes get no father angle, and a null end is allowed.
    // The default flags make a plain angle, which the filter accepts.
    CJgPart* Angle(CNode* start, CNode* end, const char* layer = "SZQ", uint32_t flags = JG_CLASS_PLAIN)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = start;
        jg->endNode = end;
        jg->SetLayer(layer);
        jg->classFlags = flags;
        return jg;
    }

    // Copies the pointers so that a comparison covers order and duplicates too. Walking the list
    // needs a non-const list, hence the cast.
    std::vector<CPart*> Parts() const
    {
        std::vector<CPart*> out;
        for (CPart* p : const_cast<CHandleList<CPart*>&>(parts))
            out.push_back(p);
        return out;
    }
    std::vector<CNode*> Nodes() const
    {
        std::vector<CNode*> out;
        for (CNode* n : const_cast<CHandleList<CNode*>&>(nodes))
            out.push_back(n);
        return out;
    }
};

TEST(ConditionFilter, EveryPlainAngleWithBothNodesAndACombinedAngleOnce)
{
    FilterTower t;
    CNode* a = t.Node("SZQ");
    CNode* b = t.Node("SZQ");
    CJgPart* plain = t.Angle(a, b);
    CJgPart* segment = t.Angle(a, b, "SZQ", JG_CLASS_SEGMENT);
    t.Angle(a, nullptr); // no end node
    t.Angle(a, b, "SZQ", JG_CLASS_HIDDEN); // neither plain nor a segment
    CGroupJgPart* group = t.tower.GroupJg.Add(true);
    CJgPart* son1 = t.Angle(a, b, "SZQ", JG_CLASS_PLAIN | JG_CLASS_SON);
    CJgPart* son2 = t.Angle(a, b, "SZQ", JG_CLASS_PLAIN | JG_CLASS_SON);
    // Both sons name the same combined angle, which must appear once in their place.
    son1->groupJgHandle = son2->groupJgHandle = group->handle;
    CJgPart* orphan = t.Angle(a, b, "SZQ", JG_CLASS_PLAIN | JG_CLASS_SON);
    orphan->groupJgHandle = 0x9999; // its combined angle is gone: it brings nothing

    // With no keyword between kind and terminator the condition holds for every element, so only
    // the choice of angles is tested here.
    EXPECT_EQ(t.tower.FilterJgByCondition(t.parts, { "角钢", "结束" }), 1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ plain, segment, group }));
}

TEST(ConditionFilter, AnglesAtANodeThroughAnOrGroup)
{
    FilterTower t;
    CNode* n1 = t.Node("SZQ");
    CNode* n2 = t.Node("SZQ");
    CNode* n3 = t.Node("SZQ");
    CJgPart* a = t.Angle(n1, n2);
    CJgPart* b = t.Angle(n3, n1);
    t.Angle(n2, n3);
    // the walk of a caller keeps its cursor
    t.tower.Jg.GetFirst();
    CJgPart* cursor = t.tower.Jg.GetNext();
    // The first angle starts at n1 and the second ends there, so each meets one side of the OR;
    // the third runs from n2 to n3 and meets neither.
    EXPECT_EQ(t.tower.FilterJgByCondition(
                  t.parts, { "角钢", "<或", "起点句柄", n1->handle, "终点句柄", n1->handle, "或>", "结束" }),
        1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ a, b }));
    // The filter walks the same angle list, so it must put the cursor back or a caller's own walk
    // would go astray.
    EXPECT_EQ(t.tower.Jg.GetCursor(), cursor);

    // AND of the two ends
    EXPECT_EQ(t.tower.FilterJgByCondition(
                  t.parts, { "角钢", "起点句柄", n3->handle, "终点句柄", n1->handle, "结束" }),
        1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ b }));
    EXPECT_TRUE(t.ui.Messages().empty());
}

TEST(ConditionFilter, MismatchedGroupEndShowsItsMessageForEveryElementAndGoesOn)
{
    FilterTower t;
    CNode* n1 = t.Node("SZQ");
    CNode* n2 = t.Node("SZQ");
    CJgPart* a = t.Angle(n1, n2);
    CJgPart* b = t.Angle(n2, n1);
    // The condition is evaluated once per angle, so two angles give two messages. The group still
    // yields its result: only the first angle starts at n1.
    EXPECT_EQ(
        t.tower.FilterJgByCondition(t.parts, { "角钢", "<与", "起点句柄", n1->handle, "或>", "结束" }), 1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ a }));
    EXPECT_EQ(t.ui.Messages(),
        std::vector<CString>({ CString("条件匹配错误,程序可能出错"), CString("条件匹配错误,程序可能出错") }));

    // "与>" closing an OR group: the angle filter's own text, the node filter's the usual one
    t.ui.ClearEvents();
    EXPECT_EQ(
        t.tower.FilterJgByCondition(t.parts, { "角钢", "<或", "起点句柄", n2->handle, "与>", "结束" }), 1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ b }));
    EXPECT_EQ(t.ui.Messages(), std::vector<CString>(2, CString("条件配错误,程序可能出错")));
    t.ui.ClearEvents();
    EXPECT_EQ(t.tower.FilterNodeByCondition(t.nodes, { "节点", "<或", "与>", "结束" }), 1);
    EXPECT_EQ(t.ui.Messages(), std::vector<CString>(2, CString("条件匹配错误,程序可能出错")));
}

// Closing a group that was never opened keeps the mode and combines with the last popped result,
// false before any pop.
TEST(ConditionFilter, ClosingWithoutAnOpenGroup)
{
    FilterTower t;
    t.Node("SZQ");
    // The node starts as true under AND; combined with false it drops out, yet the call still
    // returns 1.
    EXPECT_EQ(t.tower.FilterNodeByCondition(t.nodes, { "节点", "或>", "结束" }), 1);
    EXPECT_TRUE(t.Nodes().empty());
    EXPECT_EQ(t.ui.Messages(), std::vector<CString>({ CString("条件匹配错误,程序可能出错") }));
}

TEST(ConditionFilter, NodeFields)
{
    FilterTower t;
    CNode* a = t.Node("SPQ", 100, 200, 300);
    // Differs from the first node by 0.5 in z alone, so the point case fails if the comparison is
    // that loose.
    CNode* b = t.Node("SPH", 100, 200, 300.5);
    CNode* c = t.Node("LXQ");
    a->fatherJgHandle = 0x500;
    a->attachType = 4;
    b->attachType = 4;
    // The second slot is used, so a search of the first slot alone would miss it.
    b->attachJg[1] = 0x600;
    c->attachNode[0] = 0x700;
    a->cfgWord = 0x5; // legs 1 and 3
    c->AppendModuleRec(2)->segNo = 9; // a chained member group
    struct Case {
        const char* name;
        CondTokens tokens;
        std::vector<CNode*> expect;
    };
    // Leg n is bit n - 1 of the word: 0x5 has bits 0 and 2, so leg 3 matches. A letter keyword
    // accepts any letter of its set in either case: "ls" takes SPQ, SPH and LXQ. In the last case
    // the third node passes by L and X, the first by its father angle.
    const std::vector<Case> cases = {
        { "point", { "节点", "节点坐标", f3dPoint(100, 200, 300), "结束" }, { a } },
        { "father angle", { "节点", "父角钢", 0x500u, "结束" }, { a } },
        { "attach type and layer", { "节点", "图层", "SP?", "依附类型", 4, "结束" }, { a, b } },
        { "attach angle", { "节点", "依附角钢", 0x600u, "结束" }, { b } },
        { "attach node", { "节点", "依附节点", 0x700u, "结束" }, { c } },
        { "leg 3", { "节点", "接腿号", 3, "结束" }, { a } },
        { "leg 0 has no bit", { "节点", "接腿号", 0, "结束" }, {} },
        { "segment of a chained group", { "节点", "分段号", 9, "结束" }, { c } },
        { "letters", { "节点", "字符1", "ls", "字符3", "hq", "结束" }, { a, b, c } },
        { "no letters", { "节点", "字符2", "", "结束" }, {} },
        { "or of and groups",
            { "节点", "<或", "<与", "字符1", "L", "字符2", "X", "与>", "父角钢", 0x500u, "或>", "结束" },
            { a, c } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cases that expect nothing follow cases with matches, so nodes left over from the
        // previous call would show.
        EXPECT_EQ(t.tower.FilterNodeByCondition(t.nodes, k.tokens), 1);
        EXPECT_EQ(t.Nodes(), k.expect);
    }
    EXPECT_TRUE(t.ui.Messages().empty());
}

TEST(ConditionFilter, LayerPatterns)
{
    FilterTower t;
    CNode* n1 = t.Node("SZQ");
    CNode* n2 = t.Node("SZQ");
    CJgPart* sxq = t.Angle(n1, n2, "SXQ");
    CJgPart* szh = t.Angle(n1, n2, "SZH");
    t.Angle(n1, n2, "LXQ");
    CJgPart* sx = t.Angle(n1, n2, "SX");
    // A question mark stands for one letter that must exist: "S?Q" takes SXQ but not SX, and "SZ?"
    // takes SZH.
    EXPECT_EQ(t.tower.FilterJgByCondition(t.parts, { "角钢", "图层", "S?Q;SZ?", "结束" }), 1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ sxq, szh }));
    EXPECT_EQ(t.tower.FilterJgByCondition(t.parts, { "角钢", "图层", "sxq", "结束" }), 1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ sxq }));
    // a short pattern matches only a layer that ends where it ends
    EXPECT_EQ(t.tower.FilterJgByCondition(t.parts, { "角钢", "图层", "XX,SX:QQQ", "结束" }), 1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ sx }));
    EXPECT_EQ(t.tower.FilterJgByCondition(t.parts, { "角钢", "字符2", "", "结束" }), 1);
    EXPECT_TRUE(t.Parts().empty());
    // One letter per position must fit: SZH fails at the third, LXQ at the first, and SX has no
    // third.
    EXPECT_EQ(
        t.tower.FilterJgByCondition(t.parts, { "角钢", "字符1", "s", "字符2", "xz", "字符3", "q", "结束" }),
        1);
    EXPECT_EQ(t.Parts(), std::vector<CPart*>({ sxq }));
}

TEST(ConditionFilter, WrongKindOrUnknownKeywordReturnsZero)
{
    FilterTower t;
    CNode* n1 = t.Node("SZQ");
    CNode* n2 = t.Node("SZQ");
    // Tokens are read only while an element is evaluated, so the wrong kind goes unnoticed in an
    // empty list. This check must come before the first angle is made.
    EXPECT_EQ(t.tower.FilterJgByCondition(t.parts, { "节点", "结束" }), 1); // no angles yet
    t.Angle(n1, n2);
    const struct {
        const char* name;
        CondTokens tokens;
    } angleCases[] = {
        { "node keyword", { "节点", "结束" } },
        { "node field", { "角钢", "父角钢", 0x20u, "结束" } },
        { "unknown", { "角钢", "颜色", 3, "结束" } },
        { "value of the wrong kind", { "角钢", "图层", 5, "结束" } },
        { "value missing", { "角钢", "分段号" } },
        { "no terminator", { "角钢" } },
        { "empty", {} },
    };
    for (const auto& c : angleCases) {
        SCOPED_TRACE(c.name);
        // The null entry makes the list non-empty, so the check below proves that a refused
        // condition clears it too.
        t.parts.Append(nullptr);
        EXPECT_EQ(t.tower.FilterJgByCondition(t.parts, c.tokens), 0);
        EXPECT_TRUE(t.Parts().empty());
    }
    EXPECT_EQ(t.tower.FilterNodeByCondition(t.nodes, { "角钢", "结束" }), 0);
    EXPECT_EQ(t.tower.FilterNodeByCondition(t.nodes, { "节点", "起点句柄", 0x20u, "结束" }), 0);
    EXPECT_TRUE(t.Nodes().empty());
    EXPECT_TRUE(t.ui.Messages().empty());
}

TEST(ConditionFilter, ThirtyTokensAtMost)
{
    FilterTower t;
    CNode* n = t.Node("SZQ");
    // Makes 2 * fields + 2 tokens, every field being true for the one node.
    auto condition = [](int fields) {
        CondTokens tokens { "节点" };
        for (int i = 0; i < fields; ++i) {
            tokens.push_back("字符1");
            tokens.push_back("S");
        }
        tokens.push_back("结束");
        return tokens;
    };
    // 29 fields give 60 tokens and are evaluated to the end; 31 give 64, and then nothing is
    // selected, with no message and a result of 1.
    EXPECT_EQ(t.tower.FilterNodeByCondition(t.nodes, condition(29)), 1);
    EXPECT_EQ(t.Nodes(), std::vector<CNode*>({ n }));
    EXPECT_EQ(t.tower.FilterNodeByCondition(t.nodes, condition(31)), 1);
    EXPECT_TRUE(t.Nodes().empty());
    EXPECT_TRUE(t.ui.Messages().empty());
}

// Groups left open at "结束" pile up over the elements; past 2048 saved groups each new one is
// refused with a message and evaluation goes on.
TEST(ConditionFilter, TooManyOpenGroups)
{
    FilterTower t;
    for (int i = 0; i < 2050; ++i)
        t.Node("SZQ");
    // Each node leaves one group open: the first 2048 are saved, and the last two nodes bring one
    // message each. All 2050 are still selected.
    EXPECT_EQ(t.tower.FilterNodeByCondition(t.nodes, { "节点", "<与", "结束" }), 1);
    EXPECT_EQ(t.nodes.GetNodeNum(), 2050);
    EXPECT_EQ(t.ui.Messages(), std::vector<CString>(2, CString("条件太多了,程序出错")));
}

} // namespace
