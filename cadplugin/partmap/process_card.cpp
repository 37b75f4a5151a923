// The process cards: cell marks read from the template, the value of each content code, and the
// filled template inserted as a block of its own and exploded at the part's grid cell.
#include "cadplugin/partmap/process_card.h"

#include "cadhost/sdk/cad_drawing.h"
#include "cadhost/sdk/cad_dxf.h"
#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/tower/tower.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <map>
#include <ctime>
#include <variant>

namespace {

// The sketch area a card without a template offers.
constexpr double kDefaultSketchWidth = 236.0, kDefaultSketchHeight = 110.0;
// The fewest items a cell's record may hold: data type, content code and six reals, which
// ReadCardTemplate takes by position. A longer record passes and its further items are not read.
constexpr int kCardMarkItems = 8;

// Null for an object without an extension dictionary as well as for one whose dictionary lacks the
// record, so the caller needs one test. The pointer leads into the database's own record and must
// not outlive it.
const cad::DataList* CellForm(const cad::Database& db, const cad::Object& object)
{
    if (object.extDictionary == 0)
        return nullptr;
    const cad::Xrecord* record = db.FindXrecord(object.extDictionary, kTowerXrecKey);
    return record ? &record->data : nullptr;
}

// The finite test is needed beside the comparison, since infinity is greater than 0 too; NaN fails
// both.
bool FinitePositive(double v) { return std::isfinite(v) && v > 0; }

std::string Today(const char* format)
{
    const std::time_t now = CurrentTime();
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The values both cards write alike; nullopt for a code that is not one of them.
std::optional<std::string> CommonValue(int32_t code)
{
    const CTower& tower = PluginTower();
    switch (code) {
    case CARD_TA_ALIAS: return std::string(tower.m_sTaAlias);
    case CARD_TA_TYPE: return std::string(tower.m_sTaType);
    case CARD_STAMP_NO: return std::string(tower.m_sTaStampNo);
    case CARD_TA_NUM: return std::to_string(tower.m_nTaNum);
    case CARD_PRJ_NAME: return std::string(tower.m_sPrjName);
    case CARD_TABULATOR: return std::string(TowerTabulator().GetString());
    default: return std::nullopt;
    }
}

// One switch serves both card structs because they name these fields alike; a card type used here
// must have all of them. Codes not listed go on to CommonValue for the tower's values, and a code
// unknown there as well comes back as nullopt, which makes DrawCard leave the cell alone.
template <class Card> std::optional<std::string> SharedField(const Card& card, int32_t code)
{
    switch (code) {
    case CARD_LENGTH: return card.length;
    case CARD_PART_NO: return card.partNo;
    case CARD_PIECE_COUNT: return card.pieceCount;
    case CARD_UNIT_WEIGHT: return card.unitWeight;
    case CARD_PROCESS_COUNT: return card.processCount;
    case CARD_SUM_WEIGHT: return card.sumWeight;
    case CARD_DESIGN_MATERIAL: return card.designMaterial;
    case CARD_SUBST_SIZE: return card.substSize;
    case CARD_DESIGN_SIZE: return card.designSize;
    case CARD_FIRST_BEND: return card.firstBend;
    case CARD_SECOND_BEND: return card.secondBend;
    case CARD_HOLES_135: return card.holes135;
    case CARD_HOLES_175: return card.holes175;
    case CARD_HOLES_215: return card.holes215;
    case CARD_HOLES_255: return card.holes255;
    case CARD_HOLES_ALL: return card.holesAll;
    case CARD_WELD: return card.weld;
    default: return CommonValue(code);
    }
}

// Customer style: the remark names the root cleaning and back shovelling too.
std::string JgRemark(const JG_CARD_STRU& card)
{
    std::string remark = card.remark;
    // In the other styles the remark goes out as it was given. In style 1, a remark "A" with both
    // marks set and a radius of 8 becomes "A,清根,铲背R=8"; with an empty remark the leading comma
    // falls away.
    if (g_sysSetPara.PartMapStyle != 1)
        return remark;
    auto add = [&remark](const std::string& item) {
        if (!remark.empty())
            remark.append(1, ',');
        remark.append(item);
    };
    // An unset mark may be a blank " " rather than an empty text, so the first character decides.
    if (!card.rootClean.empty() && card.rootClean[0] != ' ')
        add("清根");
    if (!card.backShovel.empty() && card.backShovel[0] != ' ')
        add("铲背R=" + std::to_string(card.backShovelRadius));
    return remark;
}

// A block name no earlier card took: each card keeps the values of its own part. The search goes
// on from the last number given, so a run of cards does not test every earlier name again.
std::string FreeBlockName(const cad::Database& db, const std::string& base)
{
    // Kept for the whole process, by base name and not by drawing; the tests against db below are
    // what make a name free.
    static std::map<std::string, int> nextNumber;
    int& next = nextNumber[base];
    // The plain base name is tried on every call, so a drawing without it starts again at the base
    // and then at 2, whatever number another drawing had reached.
    if (!db.FindBlock(base)) {
        next = 2;
        return base;
    }
    // The number is not advanced on return: the next call tests it again and steps past it once
    // the block exists. With JgCard and JgCard_2 present and next at 2, the loop moves to 3 and
    // gives JgCard_3. The max lifts the 0 of a fresh map entry to 2.
    for (next = std::max(next, 2);; ++next) {
        std::string name = base;
        name.append(1, '_').append(std::to_string(next));
        if (!db.FindBlock(name))
            return name;
    }
}

// Corners keep the order given, and the callers pass left, top, right, bottom. The default area at
// origin (500, -300) becomes (500, -190)-(736, -300).
f2dRect MovedRect(double x0, double y0, double x1, double y1, const f2dPoint& origin)
{
    f2dRect rect;
    rect.SetRect(f2dPoint(x0 + origin.x, y0 + origin.y), f2dPoint(x1 + origin.x, y1 + origin.y));
    return rect;
}

// The innermost run alive; only the constructor and destructor of CCardTemplateRun change it, and
// ReadTemplate finds the run through it without a parameter.
CCardTemplateRun* g_cardRun = nullptr;

// The template drawing, from the run's bytes when a run is alive. problem, when given, says why
// it could not be read.
bool ReadTemplate(cad::Database& side, const CString& templatePath, std::string* problem = nullptr)
{
    // Gives false so that a reader can be followed by "|| fail(...)": the reason is then set only
    // when the reading failed.
    auto fail = [problem](const char* why) {
        if (problem)
            *problem = why;
        return false;
    };
    if (templatePath.IsEmpty())
        return fail("没有设置");
    // Only the bytes are shared within a run. Each card still parses them into its own database,
    // because DrawCard writes texts into it and erases marks.
    if (CCardTemplateRun* run = CCardTemplateRun::Current()) {
        const std::string* bytes = run->Bytes(templatePath);
        if (!bytes)
            return fail(std::filesystem::exists(ToPath(templatePath)) ? "读不出" : "文件不存在");
        return cad::ReadDxfBytes(side, *bytes) || fail("不是可读的图形文件");
    }
    if (!std::filesystem::exists(ToPath(templatePath)))
        return fail("文件不存在");
    return cad::ReadDxf(side, ToPath(templatePath)) || fail("不是可读的图形文件");
}

// Cells only an angle card fills, and cells only a plate card fills.
bool AngleOnlyCell(int32_t code)
{
    // The cut cells are tested as a range, which relies on their four codes staying consecutive,
    // 33 to 36.
    return code == CARD_ROOT_CLEAN || code == CARD_BACK_SHOVEL || code == CARD_FLATTEN || code == CARD_OPEN_ANGLE
        || code == CARD_CLOSE_ANGLE || (code >= CARD_CUT_START_X && code <= CARD_CUT_END_Y);
}
bool PlateOnlyCell(int32_t code) { return code == CARD_EDGE_SHOVEL || code == CARD_ROLL_EDGE; }

// Why a read template cannot make a card of its kind, or empty: a card must carry the part
// number, and an angle card the angle's processing (a plate card given for angles has none of
// its cells), a plate card none of the angle's cells, which it would leave marked.
std::string TemplateProblem(const cad::Database& side, const std::vector<CARD_CELL>& cells, bool angle)
{
    // The tests go from the general to the particular and the first that applies is reported. Each
    // reason is worded to follow directly on the template's path in the message of
    // DrawCheckedCard.
    if (side.Entities(side.ModelSpace()).empty())
        return "是空图";
    if (cells.empty())
        return "中没有单元格标记(用DefTable定义单元格)";
    bool partNo = false, angleCell = false, plateCell = false;
    for (const CARD_CELL& cell : cells) {
        // A sketch cell (data type 3) is passed over in all three tests: its code selects no
        // content, so it must not count as a part number or as a mark of either kind.
        partNo |= cell.dataType != 3 && cell.code == CARD_PART_NO;
        angleCell |= cell.dataType != 3 && AngleOnlyCell(cell.code);
        plateCell |= cell.dataType != 3 && PlateOnlyCell(cell.code);
    }
    if (!partNo)
        return "中没有件号单元格";
    // The two kinds are not tested alike: an angle template must have an angle cell and no plate
    // cell, while a plate template only has to be free of angle cells. One with neither kind of
    // cell therefore passes for plates and fails for angles.
    if (angle && (!angleCell || plateCell))
        return "是钢板工艺卡(没有刨根、铲背、压扁、开合角、切角单元格),不能用作角钢工艺卡";
    if (!angle && angleCell)
        return "是角钢工艺卡(有刨根、铲背、压扁、开合角或切角单元格),不能用作钢板工艺卡";
    return {};
}

template <class ValueOf>
bool DrawCard(cad::Handle record, const f2dPoint& origin, const CString& templatePath, const char* blockBase,
              ValueOf valueOf, f2dRect& result, std::string* problem)
{
    // Emptied before anything can fail, so after a failed card the set does not still hold earlier
    // entities.
    g_entSelSet.Reset();
    // Set ahead of the reading, since DrawJgCard and DrawPlankCard ignore the return value and
    // hand this area on when there is no usable template.
    result = MovedRect(0, kDefaultSketchHeight, kDefaultSketchWidth, 0, origin);
    cad::Database side;
    if (!ReadTemplate(side, templatePath, problem))
        return false;
    const std::vector<CARD_CELL> cells = ReadCardTemplate(side);
    // Passing problem also switches the template checks on; without it any readable template is
    // drawn, even one without marks. The block base name tells the kind here, so "JgCard" must
    // stay the same text in the callers.
    if (problem) {
        *problem = TemplateProblem(side, cells, std::string(blockBase) == "JgCard");
        if (!problem->empty())
            return false;
    }
    cad::Handle style = 0;
    GetTowerTextStyle(style, "TOWER_TXT", 3.0);
    // Left, top, right, bottom, as MovedRect takes them. The default stays when the template has
    // no sketch cell; with several, the last one read counts.
    double sketch[4] = { 0, kDefaultSketchHeight, kDefaultSketchWidth, 0 };
    for (const CARD_CELL& cell : cells) {
        if (cell.dataType == 3) {
            sketch[0] = cell.minX;
            sketch[1] = cell.maxY;
            sketch[2] = cell.maxX;
            sketch[3] = cell.minY;
            continue;
        }
        // Three outcomes: erase the mark alone, leave cell and mark as they are, or write a text
        // and erase the mark. An empty string is still a text and takes the third way, so its mark
        // goes too.
        const CARD_VALUE value = valueOf(cell);
        if (value.eraseOnly) {
            side.Erase(cell.mark);
            continue;
        }
        if (!value.text)
            continue;
        auto text = std::make_unique<cad::MText>();
        // The text takes over the mark's layer, so this has to come before the mark is erased at
        // the end of the loop.
        if (const auto* mark = side.GetAs<cad::Entity>(cell.mark))
            text->layer = mark->layer;
        text->contents = *value.text;
        // For a cell from (10, 20) to (50, 30) the text sits at (30, 25), or at (10, 25) when set
        // to the left, with a width of 40. The attachment below must agree: 4 is middle left, 5 is
        // middle centre.
        text->location = { value.atLeft ? cell.minX : (cell.minX + cell.maxX) / 2, (cell.minY + cell.maxY) / 2, 0 };
        text->width = cell.maxX - cell.minX;
        text->height = value.textHeight > 0 ? value.textHeight : cell.textHeight;
        text->style = "TOWER_TXT";
        text->attachment = value.atLeft ? 4 : 5;
        side.AppendEntity(std::move(text));
        side.Erase(cell.mark);
    }
    cad::Database& db = GetCurDatabase();
    // The name is chosen just before the block is made, because the search only sees blocks
    // already in the drawing.
    const std::string name = FreeBlockName(db, blockBase);
    if (cad::InsertDatabaseAsBlock(db, side, name)) {
        auto insert = std::make_unique<cad::Insert>();
        insert->layer = db.Header().clayer;
        insert->block = name;
        insert->position = { origin.x, origin.y, 0 };
        const cad::Handle reference = db.AppendEntity(std::move(insert), record);
        // Exploding leaves the card as single entities in the drawing; the reference is erased
        // afterwards, as it would otherwise show the same card a second time.
        const std::vector<cad::Handle> pieces = reference ? cad::ExplodeInsert(db, reference) : std::vector<cad::Handle>();
        db.Erase(reference);
        g_entSelSet.Reset();
        for (cad::Handle piece : pieces)
            g_entSelSet.AddEntById(piece);
    }
    // The cells were read in the template's coordinates, so the sketch area needs the same shift
    // by origin as the inserted block.
    result = MovedRect(sketch[0], sketch[1], sketch[2], sketch[3], origin);
    return true;
}

// The card of a part drawing: drawn when its template makes one; otherwise the template and why
// it cannot be used are named on the command line, once a run for each template.
template <class ValueOf>
bool DrawCheckedCard(cad::Handle record, const f2dPoint& origin, const CString& templatePath, const char* blockBase,
                     const char* kindName, ValueOf valueOf, f2dRect& sketch)
{
    std::string problem;
    if (DrawCard(record, origin, templatePath, blockBase, valueOf, sketch, &problem))
        return true;
    CCardTemplateRun* run = CCardTemplateRun::Current();
    // Without a run there is nowhere to remember what was told, so every failing card prints its
    // message.
    if (!run || run->FirstProblem(templatePath)) {
        // With no path set, the message reads "角钢工艺卡模板没有设置"; otherwise the path stands between the
        // kind and the reason.
        const std::string named = templatePath.IsEmpty() ? std::string(kindName) + "模板"
                                                         : std::string(kindName) + "模板" + templatePath.GetString();
        cad::Ed().Print(named + problem + ",构件图不带工艺卡绘制,件号写在图的标题中\n");
    }
    return false;
}

} // namespace

CCardTemplateRun::CCardTemplateRun()
    : m_outer(g_cardRun)
{
    g_cardRun = this;
}

// Restores the run that was current before, so runs must end in the reverse order of their start,
// as local objects do.
CCardTemplateRun::~CCardTemplateRun() { g_cardRun = m_outer; }

CCardTemplateRun* CCardTemplateRun::Current() { return g_cardRun; }

// The set is keyed by the path's exact text; the same file written in two ways is told twice.
bool CCardTemplateRun::FirstProblem(const CString& templatePath) { return m_told.insert(templatePath.Str()).second; }

const std::string* CCardTemplateRun::Bytes(const CString& templatePath)
{
    // A failed reading keeps its empty entry, so the file is not tried again in this run even if
    // it appears meanwhile. The pointer handed out stays good until the run ends, as map entries
    // do not move when others are added.
    auto [it, fresh] = m_files.try_emplace(templatePath.Str());
    if (fresh) {
        std::string bytes;
        if (ReadWholeFile(ToPath(templatePath), bytes))
            it->second = std::move(bytes);
    }
    return it->second ? &*it->second : nullptr;
}

const std::vector<CARD_CONTENT_ITEM>& CardContentItems()
{
    // The order is that of the list and not of the codes: 37 comes before 33, for instance. An
    // item must therefore be looked up by its code, never by using the code as an index.
    static const std::vector<CARD_CONTENT_ITEM> items {
        { "代号", 0 }, { "塔型", 1 }, { "长度", 2 }, { "件号", 3 }, { "图号", 4 }, { "基数", 5 }, { "刨根", 6 },
        { "铲背", 7 }, { "压扁", 9 }, { "铲边", 10 }, { "卷边", 11 }, { "焊接", 12 }, { "开角", 13 }, { "合角", 14 },
        { "单基数", 15 }, { "单重", 16 }, { "加工数", 17 }, { "总重", 18 }, { "代用材质", 19 }, { "设计材质", 20 },
        { "代用规格", 21 }, { "设计规格", 22 }, { "工程名称", 23 }, { "首次火曲", 24 }, { "二次火曲", 25 },
        { "比例", 26 }, { "13.5孔数", 27 }, { "17.5孔数", 28 }, { "21.5孔数", 29 }, { "25.5孔数", 30 },
        { "总孔数", 31 }, { "制表人", 32 }, { "备注", 37 }, { "始端X肢切角", 33 }, { "始端Y肢切角", 34 },
        { "末端X肢切角", 35 }, { "末端Y肢切角", 36 }, { "13.5孔图符", 1001 }, { "17.5孔图符", 1002 },
        { "21.5孔图符", 1003 }, { "25.5孔图符", 1004 }, { "日期", 38 },
    };
    return items;
}

std::vector<CARD_CELL> ReadCardTemplate(const cad::Database& templateDrawing)
{
    std::vector<CARD_CELL> cells;
    for (cad::Handle h : templateDrawing.Entities(templateDrawing.ModelSpace())) {
        const cad::Object* object = templateDrawing.Get(h);
        if (!object || object->Type() != cad::ObjectType::Point)
            continue;
        const cad::DataList* data = CellForm(templateDrawing, *object);
        if (!data || data->size() < size_t(kCardMarkItems))
            continue;
        // get_if gives null for an item of another type, so a malformed mark is skipped instead of
        // raising an exception.
        const auto* type = std::get_if<int32_t>(&(*data)[0].value);
        const auto* code = std::get_if<int32_t>(&(*data)[1].value);
        double reals[6];
        bool complete = type && code;
        for (int i = 0; i < 6 && complete; ++i) {
            const auto* v = std::get_if<double>(&(*data)[size_t(2 + i)].value);
            complete = v != nullptr;
            if (v)
                reals[i] = *v;
        }
        if (!complete || *type < 1 || *type > 3)
            continue;
        // The second real must be present as a double but is not used; the box comes from the
        // third to the sixth. The mark's handle goes along so that DrawCard can erase it.
        CARD_CELL cell { *type, *code, reals[0], reals[2], reals[3], reals[4], reals[5], h };
        // The maxima need no test of their own: with a finite minimum, a finite difference means a
        // finite maximum. The differences also turn away boxes with swapped or equal corners.
        if (!FinitePositive(cell.textHeight) || !std::isfinite(cell.minX) || !std::isfinite(cell.minY)
            || !FinitePositive(cell.maxX - cell.minX) || !FinitePositive(cell.maxY - cell.minY))
            continue;
        cells.push_back(cell);
    }
    return cells;
}

std::string CardMark() { return g_sysSetPara.PartMapStyle == 1 ? "V" : "√"; }

CARD_VALUE JgCardValue(const JG_CARD_STRU& card, const CARD_CELL& cell)
{
    // Turns codes 33 to 36 into 0 to 3, the order of cutMark and cutData. For other codes it is
    // out of range (-27 for code 6), so only the four cut cases may use it.
    const int cut = cell.code - CARD_CUT_START_X;
    switch (cell.code) {
    case CARD_ROOT_CLEAN: return { card.rootClean };
    case CARD_BACK_SHOVEL: return { card.backShovel };
    case CARD_FLATTEN: return { card.flatten };
    // Data type 1 gets the text belonging to this very cell, the others the wing angle, which the
    // open and close cells share.
    case CARD_OPEN_ANGLE: return { cell.dataType == 1 ? card.openAngle : card.wingAngle };
    case CARD_CLOSE_ANGLE: return { cell.dataType == 1 ? card.closeAngle : card.wingAngle };
    case CARD_REMARK: return { JgRemark(card), false, true };
    // The last value replaces the template's text height, so the date comes out 2.0 high whatever
    // the cell says.
    case CARD_DATE: return { Today("%Y.%m.%d"), false, false, 2.0 };
    case CARD_CUT_START_X:
    case CARD_CUT_START_Y:
    case CARD_CUT_END_X:
    case CARD_CUT_END_Y: return { cell.dataType == 1 ? card.cutMark[cut] : card.cutData[cut] };
    // An empty value leaves a plate's cell, mark included, untouched on an angle's card.
    case CARD_EDGE_SHOVEL:
    case CARD_ROLL_EDGE: return {};
    default: return { SharedField(card, cell.code) };
    }
}

CARD_VALUE PlankCardValue(const PLANK_CARD_STRU& card, const CARD_CELL& cell)
{
    switch (cell.code) {
    case CARD_EDGE_SHOVEL: return { card.edgeShovel };
    case CARD_ROLL_EDGE: return { card.rollEdge };
    case CARD_REMARK: return { card.remark };
    case CARD_DATE: return { Today("%Y-%m-%d") };
    // The scale is not written on a plate's card, but its mark is erased so that it does not show
    // in the drawing.
    case CARD_SCALE: return { std::nullopt, true };
    default: return { SharedField(card, cell.code) };
    }
}

f2dRect DrawJgCard(cad::Handle record, const f2dPoint& origin, const JG_CARD_STRU& card)
{
    f2dRect sketch;
    // A null problem means no checks and no message; the result is not looked at because sketch is
    // filled either way.
    DrawCard(record, origin, g_sysSetPara.JgCard, "JgCard", [&](const CARD_CELL& cell) { return JgCardValue(card, cell); },
             sketch, nullptr);
    return sketch;
}

bool DrawJgCardChecked(cad::Handle record, const f2dPoint& origin, const JG_CARD_STRU& card, f2dRect& sketch)
{
    return DrawCheckedCard(record, origin, g_sysSetPara.JgCard, "JgCard", "角钢工艺卡",
                           [&](const CARD_CELL& cell) { return JgCardValue(card, cell); }, sketch);
}

bool DrawPlankCardChecked(cad::Handle record, const f2dPoint& origin, const PLANK_CARD_STRU& card, f2dRect& sketch)
{
    return DrawCheckedCard(record, origin, g_sysSetPara.PlankCard, "PlankCard", "钢板工艺卡",
                           [&](const CARD_CELL& cell) { return PlankCardValue(card, cell); }, sketch);
}

bool CardTemplateSize(const CString& templatePath, double& width, double& height)
{
    cad::Database side;
    if (!ReadTemplate(side, templatePath))
        return false;
    // The ruling lines and frames make the card's size; a text's box is only estimated.
    cad::Extents box;
    for (cad::Handle h : side.Entities(side.ModelSpace()))
        if (const auto* e = side.GetAs<cad::Entity>(h); e && (e->Type() == cad::ObjectType::Line || e->Type() == cad::ObjectType::LwPolyline))
            e->AddExtents(box);
    // Written as a negated test so that NaN fails as well. A box flat in one direction passes, so
    // a single vertical line gives a width of 0 and true. On false, width and height keep what the
    // caller had in them.
    if (!(box.max.x >= box.min.x && box.max.y >= box.min.y))
        return false;
    width = box.max.x - box.min.x;
    height = box.max.y - box.min.y;
    return true;
}

f2dRect DrawPlankCard(cad::Handle record, const f2dPoint& origin, const PLANK_CARD_STRU& card)
{
    f2dRect sketch;
    DrawCard(record, origin, g_sysSetPara.PlankCard, "PlankCard",
             [&](const CARD_CELL& cell) { return PlankCardValue(card, cell); }, sketch, nullptr);
    return sketch;
}
