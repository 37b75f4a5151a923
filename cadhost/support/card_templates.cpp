// The process-card templates of the support folder: a ruled card of our own with caption cells
// and fill-in cells, each fill-in cell marked the way the cell-definition command marks it (a
// POINT at the cell's centre carrying data type, content code, text height, width factor and the
// cell box in "TOWER_XREC"), and one sketch cell above the rows for the part drawing.
#include "cadhost/support/support_drawings.h"

#include <array>

namespace cad::support {

namespace {

// A card fits the part-drawing grid of the default settings (250 wide, rows of 165): the angle
// card's eight rows leave its sketch 90 high, the plate card's six 100.
constexpr double kCardWidth = 250.0, kRowHeight = 8.0, kTitleHeight = 10.0;
// Chosen so that each card stays within a grid row of 165: the angle card comes to 8 * 8 + 90 + 10
// = 164, the plate card to 6 * 8 + 100 + 10 = 158. Adding a row to a card means taking 8 off its
// sketch.
constexpr double kAngleSketchHeight = 90.0, kPlateSketchHeight = 100.0;
// The four pairs must fill the width exactly, 4 * (25 + 37.5) = 250, because Card() rules the last
// cell's right edge at kCardWidth and not from these two values.
constexpr double kCaptionWidth = 25.0, kValueWidth = 37.5; // four caption/value pairs a row
constexpr double kCellTextHeight = 3.0, kWidthFactor = 0.65;
constexpr int kDataText = 1, kDataValue = 2, kSketch = 3;

// One caption/value pair of a row. The code and the data type are both plain ints, and Mark()
// takes them in the opposite order, so the compiler won't notice if they are swapped.
struct CardCell {
    const char* caption;
    int code;
    int dataType;
};
using CardRow = std::array<CardCell, 4>;

// Collects one card's entities in a database of its own, which Done() hands over.
class CardSketch {
public:
    CardSketch()
        : m_db(std::make_unique<Database>())
    {
        // Registered before anything is drawn, because the captions refer to this style by name.
        auto style = std::make_unique<TextStyleRecord>();
        style->name = "TITLE_TXT";
        style->font = "simplex";
        style->bigFont = "hztxt.shx";
        style->widthFactor = 0.75;
        m_db->AddRecord(TableKind::TextStyle, std::move(style));
    }
    void Line(Point3 a, Point3 b)
    {
        // The method's own name hides the entity type here, hence the qualified cad::Line.
        auto line = std::make_unique<cad::Line>();
        line->start = a;
        line->end = b;
        m_db->AppendEntity(std::move(line));
    }
    // Centres the text in the cell: the location is the middle of the box and attachment 5 is
    // middle centre, so the text grows evenly about that point. The box width becomes the wrapping
    // width.
    void Caption(double x0, double y0, double x1, double y1, const std::string& text, double height)
    {
        auto caption = std::make_unique<MText>();
        caption->location = { (x0 + x1) / 2, (y0 + y1) / 2, 0 };
        caption->width = x1 - x0;
        caption->height = height;
        caption->contents = text;
        caption->style = "TITLE_TXT";
        caption->attachment = 5;
        m_db->AppendEntity(std::move(caption));
    }
    void Mark(double x0, double y0, double x1, double y1, int dataType, int code)
    {
        auto point = std::make_unique<PointEntity>();
        point->position = { (x0 + x1) / 2, (y0 + y1) / 2, 0 };
        // The point has to be in the database first, since its handle is what the extension
        // dictionary is attached to.
        const Handle h = m_db->AppendEntity(std::move(point));
        // The group codes repeat (two 90s, six 40s), so the values can be told apart by position
        // alone. Reordering them or inserting one in the middle changes the meaning of templates
        // already written.
        m_db->SetXrecord(m_db->GetOrCreateExtensionDictionary(h), "TOWER_XREC",
                         { DataItem::Int(90, dataType), DataItem::Int(90, code), DataItem::Real(40, kCellTextHeight),
                           DataItem::Real(40, kWidthFactor), DataItem::Real(40, x0), DataItem::Real(40, y0),
                           DataItem::Real(40, x1), DataItem::Real(40, y1) });
    }
    // Ends the sketch: the database is moved out and m_db is left null, so nothing may be drawn
    // afterwards. The extents are updated first, while the entities are still at hand here.
    SupportDrawing Done(std::string name)
    {
        m_db->UpdateExtents();
        return { std::move(name), std::move(m_db) };
    }

private:
    std::unique_ptr<Database> m_db;
};

// Rows from the bottom of the card up, then the sketch area, then the title row.
SupportDrawing Card(const std::string& name, const std::string& title, double sketchHeight, const std::vector<CardRow>& rows)
{
    CardSketch s;
    // Heights are measured up from the card's lower edge at 0. With eight rows and a sketch of 90,
    // rowsTop is 64, sketchTop 154 and top 164.
    const double rowsTop = rows.size() * kRowHeight, sketchTop = rowsTop + sketchHeight,
                 top = sketchTop + kTitleHeight;
    for (double y : { 0.0, rowsTop, sketchTop, top })
        s.Line({ 0, y }, { kCardWidth, y });
    // Starts at 1 and stops short of rows.size(), as the lines at 0 and rowsTop are already drawn
    // above.
    for (size_t r = 1; r < rows.size(); ++r)
        s.Line({ 0, r * kRowHeight }, { kCardWidth, r * kRowHeight });
    s.Line({ 0, 0 }, { 0, top });
    s.Line({ kCardWidth, 0 }, { kCardWidth, top });
    // The seven inner verticals: c / 2 counts whole pairs and c % 2 adds a caption. So c = 1 gives
    // 25, c = 2 gives 62.5, c = 3 gives 87.5 and c = 7 gives 212.5. They end at rowsTop, which
    // leaves the sketch and title undivided.
    for (int c = 1; c < 8; ++c) {
        const double x = (c / 2) * (kCaptionWidth + kValueWidth) + (c % 2) * kCaptionWidth;
        s.Line({ x, 0 }, { x, rowsTop });
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const double y0 = r * kRowHeight, y1 = y0 + kRowHeight;
        for (int c = 0; c < 4; ++c) {
            const CardCell& cell = rows[r][size_t(c)];
            // Caption from x0 to x1, fill-in cell from x1 to x2; for c = 1 these are 62.5, 87.5
            // and 125, matching the verticals ruled above.
            const double x0 = c * (kCaptionWidth + kValueWidth), x1 = x0 + kCaptionWidth, x2 = x1 + kValueWidth;
            s.Caption(x0, y0, x1, y1, cell.caption, 2.5);
            s.Mark(x1, y0, x2, y1, cell.dataType, cell.code);
        }
    }
    // Code 0 also belongs to an ordinary text cell in both cards, so it is the data type kSketch
    // that sets this mark apart.
    s.Mark(0, rowsTop, kCardWidth, sketchTop, kSketch, 0);
    s.Caption(0, sketchTop, kCardWidth, top, title, 5.0);
    return s.Done(name);
}

} // namespace

std::vector<SupportDrawing> MakeCardTemplates()
{
    std::vector<SupportDrawing> cards;
    // The first row listed is the bottom one on the card. A cell's code goes with its caption and
    // not with its place: 总孔数 is 31 here in the bottom row and 31 again in the fourth row of the
    // angle card. Cells may therefore be moved freely as long as caption, code and type move
    // together.
    cards.push_back(Card("PlankCard", "钢板加工工艺卡", kPlateSketchHeight,
                         {
                             CardRow { { { "总孔数", 31, kDataValue }, { "首次火曲", 24, kDataText },
                                         { "二次火曲", 25, kDataText }, { "日期", 38, kDataText } } },
                             CardRow { { { "Φ13.5孔", 27, kDataValue }, { "Φ17.5孔", 28, kDataValue },
                                         { "Φ21.5孔", 29, kDataValue }, { "Φ25.5孔", 30, kDataValue } } },
                             CardRow { { { "基数", 5, kDataValue }, { "加工数", 17, kDataValue },
                                         { "单重", 16, kDataValue }, { "总重", 18, kDataValue } } },
                             CardRow { { { "材质", 20, kDataText }, { "规格", 22, kDataText },
                                         { "长度", 2, kDataValue }, { "单基数", 15, kDataValue } } },
                             CardRow { { { "制表人", 32, kDataText }, { "钢印号", 4, kDataText },
                                         { "焊接", 12, kDataText }, { "备注", 37, kDataText } } },
                             CardRow { { { "工程名称", 23, kDataText }, { "塔型", 1, kDataText },
                                         { "代号", 0, kDataText }, { "件号", 3, kDataText } } },
                         }));
    cards.push_back(Card("JgCard", "角钢加工工艺卡", kAngleSketchHeight,
                         {
                             CardRow { { { "二次火曲", 25, kDataText }, { "制表人", 32, kDataText },
                                         { "日期", 38, kDataText }, { "备注", 37, kDataText } } },
                             CardRow { { { "始端X肢", 33, kDataValue }, { "始端Y肢", 34, kDataValue },
                                         { "末端X肢", 35, kDataValue }, { "末端Y肢", 36, kDataValue } } },
                             CardRow { { { "压扁", 9, kDataText }, { "开角", 13, kDataText },
                                         { "合角", 14, kDataText }, { "首次火曲", 24, kDataText } } },
                             CardRow { { { "Φ25.5孔", 30, kDataValue }, { "总孔数", 31, kDataValue },
                                         { "刨根", 6, kDataText }, { "铲背", 7, kDataText } } },
                             CardRow { { { "总重", 18, kDataValue }, { "Φ13.5孔", 27, kDataValue },
                                         { "Φ17.5孔", 28, kDataValue }, { "Φ21.5孔", 29, kDataValue } } },
                             CardRow { { { "单基数", 15, kDataValue }, { "基数", 5, kDataValue },
                                         { "加工数", 17, kDataValue }, { "单重", 16, kDataValue } } },
                             CardRow { { { "材质", 20, kDataText }, { "规格", 22, kDataText },
                                         { "代用规格", 21, kDataText }, { "长度", 2, kDataValue } } },
                             CardRow { { { "工程名称", 23, kDataText }, { "塔型", 1, kDataText },
                                         { "代号", 0, kDataText }, { "件号", 3, kDataText } } },
                         }));
    return cards;
}

} // namespace cad::support
