// CTower::FilterJgByCondition and CTower::FilterNodeByCondition: angles and nodes selected by a
// condition of keyword tokens with AND and OR groups.
#include "model/tower/condition_filter.h"

#include "model/base/bitword.h"
#include "model/tower/tower.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cctype>
#include <cstring>
#include <unordered_set>

CondToken::CondToken(const CString& t)
    : kind(TEXT)
    , text(t.GetString())
{
}

namespace {

// Tokens read per element after the kind keyword; a field keyword and its value count as one.
constexpr int kMaxTokens = 30;
// Depth of the saved enclosing groups.
constexpr size_t kMaxGroups = 2048;

enum class Field {
    StartHandle,
    EndHandle,
    LegNo,
    SegNo,
    NodePos,
    FatherJg,
    AttachType,
    AttachJg,
    AttachNode,
    Layer,
    Letter1,
    Letter2,
    Letter3,
};

enum class Kind { Angle, Node };

struct FieldKeyword {
    const char* text;
    Field field;
    bool angles;
    bool nodes;
    CondToken::Kind value;
};

constexpr FieldKeyword kFields[] = {
    { "起点句柄", Field::StartHandle, true, false, CondToken::INTEGER },
    { "终点句柄", Field::EndHandle, true, false, CondToken::INTEGER },
    { "接腿号", Field::LegNo, true, true, CondToken::INTEGER },
    { "分段号", Field::SegNo, true, true, CondToken::INTEGER },
    { "节点坐标", Field::NodePos, false, true, CondToken::POINT },
    { "父角钢", Field::FatherJg, false, true, CondToken::INTEGER },
    { "依附类型", Field::AttachType, false, true, CondToken::INTEGER },
    { "依附角钢", Field::AttachJg, false, true, CondToken::INTEGER },
    { "依附节点", Field::AttachNode, false, true, CondToken::INTEGER },
    { "图层", Field::Layer, true, true, CondToken::TEXT },
    { "字符1", Field::Letter1, true, true, CondToken::TEXT },
    { "字符2", Field::Letter2, true, true, CondToken::TEXT },
    { "字符3", Field::Letter3, true, true, CondToken::TEXT },
};

const FieldKeyword* FindField(const CondToken& token, Kind kind)
{
    if (token.kind != CondToken::TEXT)
        return nullptr;
    for (const FieldKeyword& f : kFields)
        if (token.text == f.text && (kind == Kind::Angle ? f.angles : f.nodes))
            return &f;
    return nullptr;
}

char Upper(char c)
{
    return char(std::toupper(static_cast<unsigned char>(c)));
}

// The layer matches one of the patterns separated by ',', ';' or ':'. Each of the three letter
// positions must be '?' or the same letter ignoring case; a short pattern ends where it ends
// (a NUL only matches the end of the layer).
bool LayerMatches(const char* layer, const std::string& patterns)
{
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find_first_of(",;:", start);
        if (end == std::string::npos)
            end = patterns.size();
        char pattern[3] = {};
        for (size_t i = 0; i < 3 && start + i < end; ++i)
            pattern[i] = patterns[start + i];
        bool match = true;
        for (int i = 0; i < 3 && match; ++i)
            match = pattern[i] == '?' || Upper(pattern[i]) == Upper(layer[i]);
        if (match)
            return true;
        start = end + 1;
    }
    return false;
}

// The layer letter at pos equals one of the letters ignoring case; no letters: false. A layer
// shorter than pos + 1 letters has no letter there.
bool LetterIn(const char* layer, int pos, const std::string& letters)
{
    for (int i = 0; i < pos; ++i)
        if (!layer[i])
            return false;
    const char c = layer[pos];
    if (!c)
        return false;
    for (char l : letters)
        if (Upper(l) == Upper(c))
            return true;
    return false;
}

bool LayerField(Field field, const char* layer, const std::string& value)
{
    switch (field) {
    case Field::Layer:
        return LayerMatches(layer, value);
    case Field::Letter1:
        return LetterIn(layer, 0, value);
    case Field::Letter2:
        return LetterIn(layer, 1, value);
    case Field::Letter3:
        return LetterIn(layer, 2, value);
    default:
        return false;
    }
}

bool Holds(Field field, const CJgPart& jg, const CondToken& v)
{
    switch (field) {
    case Field::StartHandle:
        return jg.startNode && jg.startNode->handle == uint32_t(v.integer);
    case Field::EndHandle:
        return jg.endNode && jg.endNode->handle == uint32_t(v.integer);
    case Field::LegNo:
        return (jg.cfgWord & NumToBit(int32_t(v.integer))) != 0;
    case Field::SegNo:
        return jg.segNo == int32_t(v.integer);
    default:
        return LayerField(field, jg.layer, v.text);
    }
}

bool Holds(Field field, const CNode& node, const CondToken& v)
{
    const uint32_t h = uint32_t(v.integer);
    switch (field) {
    case Field::LegNo:
        return (node.cfgWord & NumToBit(int32_t(v.integer))) != 0;
    case Field::SegNo:
        for (const CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            if (rec->segNo == int32_t(v.integer))
                return true;
        return false;
    case Field::NodePos:
        return node.pos == v.point;
    case Field::FatherJg:
        return node.fatherJgHandle == h;
    case Field::AttachType:
        return node.attachType == int32_t(v.integer);
    case Field::AttachJg:
        return node.attachJg[0] == h || node.attachJg[1] == h;
    case Field::AttachNode:
        return node.attachNode[0] == h || node.attachNode[1] == h;
    default:
        return LayerField(field, node.layer, v.text);
    }
}

enum class Outcome { Selected, NotSelected, Stop };

// The mode and result of the current group and the saved enclosing ones; set up once per filter
// call, so a group left open at "结束" carries over to the next element.
class Evaluator {
public:
    Evaluator(const CondTokens& tokens, Kind kind)
        : m_tokens(tokens)
        , m_kind(kind)
    {
    }

    // False when the first token is not the kind keyword.
    bool KindKeywordOk() const
    {
        const char* keyword = m_kind == Kind::Angle ? "角钢" : "节点";
        return !m_tokens.empty() && m_tokens[0].kind == CondToken::TEXT && m_tokens[0].text == keyword;
    }

    template <class Element> Outcome Evaluate(const Element& element)
    {
        m_result = true;
        size_t i = 1;
        for (int read = 0; read < kMaxTokens; ++read) {
            if (i >= m_tokens.size())
                return Outcome::Stop; // no terminator: the condition is malformed
            const CondToken& token = m_tokens[i++];
            if (token.kind != CondToken::TEXT)
                return Outcome::Stop;
            const std::string& key = token.text;
            if (key == "结束")
                return m_result ? Outcome::Selected : Outcome::NotSelected;
            if (key == "<或") {
                Open(false);
            } else if (key == "<与") {
                Open(true);
            } else if (key == "或>") {
                Close(m_and, kCondMismatchText);
            } else if (key == "与>") {
                Close(!m_and, m_kind == Kind::Angle ? kCondJgAndMismatchText : kCondMismatchText);
            } else {
                const FieldKeyword* field = FindField(token, m_kind);
                if (!field || i >= m_tokens.size() || m_tokens[i].kind != field->value)
                    return Outcome::Stop; // unknown keyword, or a value of the wrong kind
                const bool c = Holds(field->field, element, m_tokens[i++]);
                m_result = m_and ? (m_result && c) : (m_result || c);
            }
        }
        return Outcome::NotSelected; // too long: left out without a message
    }

private:
    void Open(bool andMode)
    {
        if (m_modes.size() >= kMaxGroups) {
            ShowMessage(kCondTooManyText);
        } else {
            m_modes.push_back(m_and);
            m_results.push_back(m_result);
        }
        m_and = andMode;
        m_result = andMode;
    }

    // Closing with no group open combines with the last popped result in the current mode.
    void Close(bool mismatched, const char* message)
    {
        if (mismatched)
            ShowMessage(message);
        bool enclosingAnd = m_and;
        if (!m_modes.empty()) {
            enclosingAnd = m_modes.back();
            m_lastPopped = m_results.back();
            m_modes.pop_back();
            m_results.pop_back();
        }
        const bool r = m_result;
        m_and = enclosingAnd;
        m_result = enclosingAnd ? (m_lastPopped && r) : (m_lastPopped || r);
    }

    const CondTokens& m_tokens;
    const Kind m_kind;
    bool m_and = true;
    bool m_result = true;
    bool m_lastPopped = false;
    std::vector<bool> m_modes;
    std::vector<bool> m_results;
};

} // namespace

// Walks the angles with the list's own iterators, so the cursor of a walk around this call stays.
int CTower::FilterJgByCondition(CHandleList<CPart*>& out, const CondTokens& tokens)
{
    out.Empty();
    std::unordered_set<const CPart*> added;
    Evaluator eval(tokens, Kind::Angle);
    for (CJgPart& jg : Jg) {
        if (!(jg.classFlags & (JG_CLASS_PLAIN | JG_CLASS_SEGMENT)) || !jg.startNode || !jg.endNode)
            continue;
        const bool son = (jg.classFlags & JG_CLASS_SON) != 0;
        CGroupJgPart* group = son ? GroupJg.FromHandle(jg.groupJgHandle) : nullptr;
        if (son && group && added.count(group))
            continue;
        if (!eval.KindKeywordOk())
            return 0;
        const Outcome outcome = eval.Evaluate(jg);
        if (outcome == Outcome::Stop)
            return 0;
        if (outcome != Outcome::Selected)
            continue;
        CPart* part = son ? static_cast<CPart*>(group) : &jg;
        if (part && added.insert(part).second)
            out.Append(part);
    }
    return 1;
}

int CTower::FilterNodeByCondition(CHandleList<CNode*>& out, const CondTokens& tokens)
{
    out.Empty();
    Evaluator eval(tokens, Kind::Node);
    for (CNode& node : Node) {
        if (!eval.KindKeywordOk())
            return 0;
        const Outcome outcome = eval.Evaluate(node);
        if (outcome == Outcome::Stop)
            return 0;
        if (outcome == Outcome::Selected)
            out.Append(&node);
    }
    return 1;
}
