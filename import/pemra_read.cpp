// Reading the Pemra node and member file: control line, segments, nodes, members and their symmetric images.
#include "import/pemra_grid.h"
#include "import/pemra_import.h"
#include "import/text_lines.h"

#include "commands/mirror_parts.h"
#include "model/tower/tower_damage.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Builds a tower's node and member lists from a text file and adds the mirror images that the file
// gives merely as a symmetry code. ReadNodeJgFile takes the sections in a fixed order: control
// line, segments, nodes, nodes placed between two others, then two sections of members. A record
// is expanded by MirrorNodes or MirrorMembers and stored by AppendNode or AppendMember. References
// are looked up in the indexes at once, so a node must be stored before a later record names it. A
// data error travels as an exception up to ReadNodeJgFile, which shows its text and returns false.
constexpr double kEps = 1e-9;

// A data error of the file: the reading stops and the text is shown.
struct PemraDataError {
    CString text;
};

// Leaves the current record at once, also from inside the mirroring methods. The thrown type is
// local to this source, so the handler at the end of ReadNodeJgFile is the place that can catch it
// by name.
[[noreturn]] void Fail(const CString& text)
{
    throw PemraDataError {text};
}

// The key is directed: a fills the upper 32 bits and b the lower, so 10-->20 and 20-->10 differ.
// Going through uint32_t first keeps a negative b from spreading its sign bits over the half of a.
uint64_t MemberKey(int32_t a, int32_t b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// The record lines of one section; the end-of-file test is made after every line but the
// section's last, so the file's last line may end without a line end.
class SectionLines {
public:
    explicit SectionLines(CTextLines& lines) : m_lines(lines) {}

    std::string Next(int32_t i, int32_t count, const char* endMessage)
    {
        std::string line;
        if (!m_lines.ReadLine(line, kPemraDatLineBuffer))
            Fail(endMessage); // the section's last line is missing as well
        if (m_lines.AtEnd() && i + 1 < count)
            Fail(endMessage);
        return line;
    }
    // A line that does not give every value of its record.
    [[noreturn]] void Incomplete() const { Fail(FormatText("第%d行数据不完整,数据错误", m_lines.LineNumber())); }
    CTextLines& Lines() { return m_lines; }

private:
    CTextLines& m_lines;
};

bool Finite(const f3dPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A node of no tower: a NaN or infinite coordinate, or one farther from the origin than any tower reaches.
void RequireTowerPosition(const PEMRA_NODE_STRU& node)
{
    // Tested before the range so that a NaN or infinite value gets its own message.
    if (!Finite(node.pos))
        Fail(FormatText("节点%d的坐标值无效,数据错误", node.number));
    if (!IsTowerPoint(node.pos))
        Fail(FormatText("节点%d的坐标超出铁塔范围,数据错误", node.number));
}

// The node number a coordinate above 10000 names; none when it cannot be a number.
bool RefNumber(double value, int32_t& number)
{
    const double n = std::trunc(value - 10000);
    // The range is tested before the cast, since converting a double that does not fit int32_t is
    // undefined. Written as a negated condition it also turns away NaN. A value of 10012 gives 12.
    if (!(n >= 0 && n <= std::numeric_limits<int32_t>::max()))
        return false;
    number = static_cast<int32_t>(n);
    return true;
}

double Coord(const f3dPoint& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

double& Coord(f3dPoint& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Type 1 negates x, type 2 negates y and type 3 both, a half turn about the Z axis: (3, 4, 5)
// becomes (-3, -4, 5) with type 3.
f3dPoint MirroredPos(const f3dPoint& p, int type)
{
    f3dPoint m = p;
    if (type == 1 || type == 3)
        m.x = -m.x;
    if (type == 2 || type == 3)
        m.y = -m.y;
    return m;
}

} // namespace

CPemraImport::CPemraImport() = default;
CPemraImport::~CPemraImport() = default;

void CPemraImport::Clear()
{
    m_segs.clear();
    m_nBodyCount = 0;
    m_nLegCount = 0;
}

// The index holds positions in m_nodes, not pointers. Treat the returned pointer as good only
// until the next AppendNode, which grows the list.
PEMRA_NODE_STRU* CPemraImport::FindNode(int32_t number)
{
    auto it = m_nodeIndex.find(number);
    return it == m_nodeIndex.end() ? nullptr : &m_nodes[it->second];
}

// Tries the direction as given first and the reversed one second, so a caller may name the ends in
// either order. Where both directions are stored, the exact one wins.
PEMRA_JG_STRU* CPemraImport::FindMember(int32_t a, int32_t b)
{
    auto it = m_memberIndex.find(MemberKey(a, b));
    if (it == m_memberIndex.end())
        it = m_memberIndex.find(MemberKey(b, a));
    return it == m_memberIndex.end() ? nullptr : &m_members[it->second];
}

void CPemraImport::AppendNode(const PEMRA_NODE_STRU& record)
{
    m_nodes.push_back(record);
    m_nodeIndex.emplace(record.number, m_nodes.size() - 1); // the first record keeps its place
}

void CPemraImport::AppendMember(const PEMRA_JG_STRU& record)
{
    m_members.push_back(record);
    // A second member with the same start and end is kept in the list, but lookups go on finding
    // the first one.
    m_memberIndex.emplace(MemberKey(record.start, record.end), m_members.size() - 1);
}

// Fills out with the node itself and its images and returns how many were made: 1 for code 0, 2
// for codes 1 to 3, 4 for code 4. Nothing is stored here; the caller appends the results.
int CPemraImport::MirrorNodes(PEMRA_NODE_STRU node, PEMRA_NODE_STRU out[4])
{
    const int32_t n = node.number;
    const int code = node.symmetry;
    if (code < 0 || code > 4)
        Fail(FormatText("节点%d的对称信息值(%d)不对!", n, code));
    node.primary = 1;
    node.source = 0;
    const double x = node.pos.x, y = node.pos.y;
    auto found = [this](int32_t number) { return FindNode(number) != nullptr; };
    // An attach node's image, when the file holds one; "none" stays none.
    auto mirAttach = [&](int32_t a, int t) {
        if (a == 0)
            return a;
        if (found(CalMirQuadNo(a, t)))
            return CalMirQuadNo(a, t);
        // The node being mirrored has x = 0 here, or y = 0 below, so negating both coordinates
        // moves it just as a single mirroring does. The attach node's image of that single type is
        // therefore tried before falling back to the attach node itself.
        if (t == 3) {
            if (std::fabs(x) < kEps)
                return found(CalMirQuadNo(a, 2)) ? CalMirQuadNo(a, 2) : a;
            if (std::fabs(y) < kEps)
                return found(CalMirQuadNo(a, 1)) ? CalMirQuadNo(a, 1) : a;
        }
        return a;
    };
    // Refuses a mirroring that would put the image on top of its source. Type 3 fails only when
    // both coordinates are zero: (0, 5) still has a distinct image at (0, -5).
    auto check = [&](int t) {
        if (t == 1 && std::fabs(x) < kEps)
            Fail(FormatText("将X坐标为零的节点%d进行左右对称,数据错误", n));
        if (t == 2 && std::fabs(y) < kEps)
            Fail(FormatText("将Y坐标为零的节点%d进行左右对称,数据错误", n));
        if (t == 3 && std::fabs(x) < kEps && std::fabs(y) < kEps)
            Fail(FormatText("将Z坐标为零的节点%d进行左右对称,数据错误", n));
    };
    auto image = [&](int t) {
        PEMRA_NODE_STRU m = node;
        m.number = CalMirQuadNo(n, t);
        m.pos = MirroredPos(node.pos, t);
        m.primary = 0;
        m.source = n;
        m.attachNode1 = mirAttach(node.attachNode1, t);
        m.attachNode2 = mirAttach(node.attachNode2, t);
        // The copy may carry the source's partners, one of which is this image itself, so they are
        // cleared and the caller sets the right ones.
        m.partner1 = m.partner2 = m.partner3 = 0;
        return m;
    };
    if (code == 0) {
        out[0] = node;
        return 1;
    }
    if (code <= 3) {
        check(code);
        int32_t& own = code == 1 ? node.partner1 : code == 2 ? node.partner2 : node.partner3;
        // Set before node is copied to out[0], so that source and image name each other under the
        // same type.
        own = CalMirQuadNo(n, code);
        out[0] = node;
        out[1] = image(code);
        (code == 1 ? out[1].partner1 : code == 2 ? out[1].partner2 : out[1].partner3) = n;
        return 2;
    }
    node.partner1 = CalMirQuadNo(n, 1);
    node.partner2 = CalMirQuadNo(n, 2);
    node.partner3 = CalMirQuadNo(n, 3);
    out[0] = node;
    check(1);
    out[1] = image(1);
    out[1].partner1 = n;
    // Two mirrorings combine into the third. For a source at (3, 4) this image is at (-3, 4);
    // negating its y gives (-3, -4), the type 3 image, and negating both gives (3, -4), the type 2
    // image.
    out[1].partner2 = CalMirQuadNo(n, 3);
    out[1].partner3 = CalMirQuadNo(n, 2);
    check(2);
    out[2] = image(2);
    out[2].partner1 = CalMirQuadNo(n, 3);
    out[2].partner2 = n;
    out[2].partner3 = CalMirQuadNo(n, 1);
    // No check for type 3 is needed: the two checks above have already shown that neither x nor y
    // is zero.
    out[3] = image(3);
    out[3].partner1 = CalMirQuadNo(n, 2);
    out[3].partner2 = CalMirQuadNo(n, 1);
    out[3].partner3 = n;
    return 4;
}

// Same results and counts as MirrorNodes, but the images are linked by end nodes, which must
// already be stored together with their own images.
int CPemraImport::MirrorMembers(PEMRA_JG_STRU member, PEMRA_JG_STRU out[4])
{
    const PEMRA_NODE_STRU* start = FindNode(member.start);
    const PEMRA_NODE_STRU* end = FindNode(member.end);
    if (!start || !end)
        Fail("角钢指向了空节点,数据错误");
    // A member whose ends stand in one place has no direction: no angle can be placed along it.
    if (std::fabs(start->pos.x - end->pos.x) < kEps && std::fabs(start->pos.y - end->pos.y) < kEps
        && std::fabs(start->pos.z - end->pos.z) < kEps)
        Fail(FormatText("角钢%d-->%d两端节点位置相同,长度为零,数据错误", member.start, member.end));
    member.boltCount = 0;
    member.primary = 1;
    member.source = 0;
    const int code = member.symmetry;
    if (code < 0 || code > 4)
        Fail(FormatText("角钢%d-->%d的对称信息值(%d)不对!", member.start, member.end, code));
    // Finds the end node of an image. An end without an image of its own, such as one on the
    // mirror plane, is shared by both members. The type 3 fallback looks at the end node's own
    // coordinates; FindNode(e) cannot be null, as both ends were found above.
    auto mirEnd = [&](int32_t e, int t) {
        if (FindNode(CalMirQuadNo(e, t)))
            return CalMirQuadNo(e, t);
        if (t == 3) {
            const PEMRA_NODE_STRU* node = FindNode(e);
            if (std::fabs(node->pos.x) < kEps)
                return FindNode(CalMirQuadNo(e, 2)) ? CalMirQuadNo(e, 2) : e;
            if (std::fabs(node->pos.y) < kEps)
                return FindNode(CalMirQuadNo(e, 1)) ? CalMirQuadNo(e, 1) : e;
        }
        return e;
    };
    auto image = [&](int t) {
        PEMRA_JG_STRU m = member;
        m.number = CalMirQuadNo(member.number, t);
        m.primary = 0;
        // The first member of a file has number 0, so its images also get source 0. Use primary,
        // not source, to tell an image from a member of the file.
        m.source = member.number;
        m.start = mirEnd(member.start, t);
        m.end = mirEnd(member.end, t);
        return m;
    };
    out[0] = member;
    if (code == 0)
        return 1;
    if (code <= 3) {
        out[1] = image(code);
        return 2;
    }
    for (int t = 1; t <= 3; ++t)
        out[t] = image(t);
    return 4;
}

bool CPemraImport::ReadNodeJgFile(const std::filesystem::path& path, CProgressScope* progress)
{
    std::optional<CTextLines> file = CTextLines::Open(path);
    if (!file)
        throw CString("打不开指定文件");
    try {
        SectionLines lines(*file);
        std::string line;
        file->ReadLine(line, kPemraDatLineBuffer);
        int32_t first = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0, segCode = 0;
        char c[5];
        // Each %c takes one separator of whatever kind, and %d skips further blanks. The 11
        // conversions are six numbers and five separators; the record checks below count the same
        // way.
        if (std::sscanf(line.c_str(), "%d%c%d%c%d%c%d%c%d%c%d", &first, &c[0], &n1, &c[1], &n2, &c[2], &n3, &c[3],
                        &n4, &c[4], &segCode) != 11)
            lines.Incomplete();
        // The second line is read past; its content is not used.
        file->ReadLine(line, kPemraDatLineBuffer);
        // At least one node is required, which also keeps total above zero for the division in
        // step.
        if (n1 <= 0)
            Fail("第一类节点总数非正数,数据错误");
        if (n2 < 0)
            Fail("第二类节点总数为负数,数据错误");
        if (n3 < 0)
            Fail("受力材总数为负数,数据错误");
        if (n4 < 0)
            Fail("补助材总数为负数,数据错误");
        if (segCode < 0)
            Fail("分段信息值为负数,数据错误");
        // The code packs two counts: 302 means 3 body segments followed by 2 leg segments.
        m_nBodyCount = segCode / 100;
        m_nLegCount = segCode % 100;

        // Summed in 64 bits, as four int32_t counts could overflow. It counts records of the file,
        // without images.
        const int64_t total = int64_t(n1) + n2 + n3 + n4;
        int64_t done = 0;
        auto step = [&] {
            ++done;
            if (progress && done % 64 == 0)
                progress->SetPos(static_cast<int>(20 * done / total));
        };

        for (int32_t i = 0; i < m_nBodyCount + m_nLegCount; ++i) {
            do {
                if (!file->ReadLine(line, kPemraDatLineBuffer))
                    Fail("分段信息与第一行控制信息不符,数据错误");
            } while (line == "\n");
            PEMRA_SEG_STRU seg;
            if (std::sscanf(line.c_str(), "%d%c%d%c%d%c%d%c%d%c%d", &seg.s1, &c[0], &seg.s2, &c[1], &seg.s3, &c[2],
                            &seg.s4, &c[3], &seg.s5, &c[4], &seg.s6) != 11)
                lines.Incomplete();
            m_segs.push_back(seg);
            // Legs are numbered from 1 after the bodies: with 3 bodies, i = 3 is leg 1. The last
            // digit of s5 goes with it, so 24 gives 4.
            if (i >= m_nBodyCount)
                m_legs.push_back({static_cast<int16_t>(i - m_nBodyCount + 1), static_cast<int16_t>(seg.s5 % 10)});
        }

        PEMRA_NODE_STRU nodes[4];
        for (int32_t i = 0; i < n1; ++i) {
            line = lines.Next(i, n1, "第一类节点总数与第一行控制信息不符,数据错误");
            PEMRA_NODE_STRU node;
            double v[3];
            if (std::sscanf(line.c_str(), "%d%c%d%c%lf%c%lf%c%lf", &node.number, &c[0], &node.symmetry, &c[1], &v[0],
                            &c[2], &v[1], &c[3], &v[2]) != 9)
                lines.Incomplete();
            // A coordinate above 10000 names a reference node; the pair of them fixes the form.
            int given = -1;
            // Compared before the scaling by 1000. A single value above 10000 names no reference
            // and is read as a plain coordinate.
            if (v[1] > 10000 && v[2] > 10000)
                given = 0;
            else if (v[0] > 10000 && v[2] > 10000)
                given = 1;
            else if (v[0] > 10000 && v[1] > 10000)
                given = 2;
            if (given < 0) {
                node.pos = f3dPoint(1000 * v[0], 1000 * v[1], 1000 * v[2]);
            } else {
                // The two coordinates that name the reference nodes, which are interpolated.
                const int a = given == 0 ? 1 : 0;
                const int b = given == 2 ? 1 : 2;
                int32_t r1 = 0, r2 = 0;
                const PEMRA_NODE_STRU* p1 = RefNumber(v[a], r1) ? FindNode(r1) : nullptr;
                const PEMRA_NODE_STRU* p2 = RefNumber(v[b], r2) ? FindNode(r2) : nullptr;
                if (!p1 || !p2)
                    Fail(FormatText("节点%d依附数据不完整", node.number));
                const double span = Coord(p2->pos, given) - Coord(p1->pos, given);
                if (std::fabs(span) < kEps)
                    Fail(FormatText("节点%d的两个依附节点%c坐标相同,不能插值,数据错误", node.number, "XYZ"[given]));
                const double g = 1000 * v[given];
                // With X and Y naming references at (1000, 1000, 0) and (2000, 3000, 10000) and Z
                // given as 6, g is 6000 and t is 0.6, which gives X 1600 and Y 2200. t is not held
                // to 0..1, so a node may lie beyond its references.
                const double t = (g - Coord(p1->pos, given)) / span;
                Coord(node.pos, given) = g;
                Coord(node.pos, a) = Coord(p1->pos, a) + (Coord(p2->pos, a) - Coord(p1->pos, a)) * t;
                Coord(node.pos, b) = Coord(p1->pos, b) + (Coord(p2->pos, b) - Coord(p1->pos, b)) * t;
                // 1, 2 or 3 tells which of X, Y and Z was given; nodes of the second section get
                // 5.
                node.attachType = given + 1;
                node.attachNode1 = r1;
                node.attachNode2 = r2;
            }
            RequireTowerPosition(node);
            const int made = MirrorNodes(node, nodes);
            for (int k = 0; k < made; ++k)
                AppendNode(nodes[k]);
            step();
        }

        for (int32_t i = 0; i < n2; ++i) {
            line = lines.Next(i, n2, "第二类节点总数与第一行控制信息不符,数据错误");
            PEMRA_NODE_STRU node;
            if (std::sscanf(line.c_str(), "%d%c%d%c%d%c%lf%c%d", &node.number, &c[0], &node.attachNode1, &c[1],
                            &node.attachNode2, &c[2], &node.ratio, &c[3], &node.symmetry) != 9)
                lines.Incomplete();
            node.attachType = 5;
            const PEMRA_NODE_STRU* p1 = FindNode(node.attachNode1);
            const PEMRA_NODE_STRU* p2 = FindNode(node.attachNode2);
            if (!p1 || !p2)
                Fail(FormatText("节点%d依附数据不完整", node.number));
            // The negated form also rejects NaN, and zero must not reach the division below.
            if (!(node.ratio > 0))
                Fail("节点等分参数非正数,数据错误");
            // The ratio divides the way from the first node to the second: 4 places the node a
            // quarter along, 0.5 at twice the distance, past the second node.
            node.pos = p1->pos + (p2->pos - p1->pos) * (1 / node.ratio);
            RequireTowerPosition(node);
            const int made = MirrorNodes(node, nodes);
            for (int k = 0; k < made; ++k)
                AppendNode(nodes[k]);
            step();
        }

        PEMRA_JG_STRU members[4];
        // Runs on through both member sections, so numbers stay distinct: after two members
        // numbered 0 and 10, the next section starts at 20.
        int32_t place = 0;
        for (int32_t i = 0; i < n3; ++i) {
            line = lines.Next(i, n3, "受力材总数与第一行控制信息不符,数据错误");
            PEMRA_JG_STRU member;
            int32_t unused = 0;
            if (std::sscanf(line.c_str(), "%d%c%d%c%d%c%d%c%d", &member.start, &c[0], &member.end, &c[1], &unused,
                            &c[2], &member.symmetry, &c[3], &member.type) != 9)
                lines.Incomplete();
            member.number = 10 * place++;
            const int made = MirrorMembers(member, members);
            for (int k = 0; k < made; ++k)
                AppendMember(members[k]);
            step();
        }
        for (int32_t i = 0; i < n4; ++i) {
            PEMRA_JG_STRU member;
            int32_t code = 0;
            line = lines.Next(i, n4, "补助材总数与第一行控制信息不符,数据错误");
            if (std::sscanf(line.c_str(), "%d%c%d%c%d", &member.start, &c[0], &member.end, &c[1], &code) != 5)
                lines.Incomplete();
            // Only the last digit counts. 1 makes no image, 4 makes three, and 2 makes one whose
            // type follows from the ends: equal x gives type 1, equal y type 2, otherwise type 3.
            // Ends at (500, 0, 0) and (500, 800, 0) give type 1.
            switch (code % 10) {
            case 1: member.symmetry = 0; break;
            case 4: member.symmetry = 4; break;
            case 2: {
                const PEMRA_NODE_STRU* a = FindNode(member.start);
                const PEMRA_NODE_STRU* b = FindNode(member.end);
                if (!a || !b)
                    member.symmetry = 0;
                else if (std::fabs(a->pos.x - b->pos.x) < kEps)
                    member.symmetry = 1;
                else if (std::fabs(a->pos.y - b->pos.y) < kEps)
                    member.symmetry = 2;
                else
                    member.symmetry = 3;
                break;
            }
            default: Fail(FormatText("补助材%d-->%d统材信息不对", member.start, member.end));
            }
            member.type = 5;
            member.number = 10 * place++;
            const int made = MirrorMembers(member, members);
            for (int k = 0; k < made; ++k)
                AppendMember(members[k]);
            step();
        }
    } catch (const PemraDataError& e) {
        // Records stored before the faulty one stay in the lists; the false result is what tells
        // the caller that they are incomplete.
        ShowMessage(e.text, MB_OK | MB_ICONERROR);
        return false;
    } catch (const char* text) {
        ShowMessage(CString(text), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
