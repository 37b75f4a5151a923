// Process cards: the shop form drawn around a part drawing from a template drawing whose fill-in
// cells carry cell marks (POINTs with the cell form of "TOWER_XREC"). A card function fills every
// marked cell with the part's value, inserts the filled template as a block of its own at the
// cell origin, explodes it and hands back the sketch area the part drawing goes into.
#pragma once

#include "cadhost/sdk/cad_database.h"
#include "geometry/entities/point2d.h"
#include "geometry/entities/rect.h"
#include "platform/text.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Content codes of the cells, as the cell dialog lists them.
enum : int32_t {
    CARD_TA_ALIAS = 0, CARD_TA_TYPE = 1, CARD_LENGTH = 2, CARD_PART_NO = 3, CARD_STAMP_NO = 4, CARD_TA_NUM = 5,
    CARD_ROOT_CLEAN = 6, CARD_BACK_SHOVEL = 7, CARD_FLATTEN = 9, CARD_EDGE_SHOVEL = 10, CARD_ROLL_EDGE = 11,
    CARD_WELD = 12, CARD_OPEN_ANGLE = 13, CARD_CLOSE_ANGLE = 14, CARD_PIECE_COUNT = 15, CARD_UNIT_WEIGHT = 16,
    CARD_PROCESS_COUNT = 17, CARD_SUM_WEIGHT = 18, CARD_SUBST_MATERIAL = 19, CARD_DESIGN_MATERIAL = 20,
    CARD_SUBST_SIZE = 21, CARD_DESIGN_SIZE = 22, CARD_PRJ_NAME = 23, CARD_FIRST_BEND = 24, CARD_SECOND_BEND = 25,
    CARD_SCALE = 26, CARD_HOLES_135 = 27, CARD_HOLES_175 = 28, CARD_HOLES_215 = 29, CARD_HOLES_255 = 30,
    CARD_HOLES_ALL = 31, CARD_TABULATOR = 32, CARD_CUT_START_X = 33, CARD_CUT_START_Y = 34, CARD_CUT_END_X = 35,
    CARD_CUT_END_Y = 36, CARD_REMARK = 37, CARD_DATE = 38,
};

// One content of the cell dialog's list: its name and code, in the list's order.
struct CARD_CONTENT_ITEM {
    const char* name;
    int32_t code;
};
const std::vector<CARD_CONTENT_ITEM>& CardContentItems();

// The values of an angle's card (straight and bent angles). Texts, so no value is ever cut.
struct JG_CARD_STRU {
    std::string partNo, length, designMaterial, designSize, substSize, pieceCount, processCount;
    std::string unitWeight, sumWeight, holes135, holes175, holes215, holes255, holesAll;
    std::string rootClean, backShovel; // the mark or a blank " "
    int32_t backShovelRadius = 0;
    std::string firstBend, secondBend;
    std::string cutMark[4]; // start X, start Y, end X, end Y
    std::string cutData[4];
    std::string flatten, weld, openAngle, closeAngle, wingAngle, remark;
};

// The values of a plate's card.
struct PLANK_CARD_STRU {
    std::string partNo, length, designMaterial, designSize, substSize, pieceCount, processCount;
    std::string unitWeight, sumWeight, holes135, holes175, holes215, holes255, holesAll;
    std::string edgeShovel, rollEdge, firstBend, secondBend, weld, remark;
};

// One fill-in or sketch cell of a template.
struct CARD_CELL {
    int32_t dataType = 0; // 1 real-time text, 2 real-time data, 3 sketch area
    int32_t code = 0;
    double textHeight = 0.0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    cad::Handle mark = 0;
};

// The cells of a template drawing's model space in drawing order. A template is outside data:
// a mark whose data type is not 1 to 3, whose text height is not a finite positive number or
// whose box is not finite with a positive width and height is no cell and stays as drawn.
std::vector<CARD_CELL> ReadCardTemplate(const cad::Database& templateDrawing);

// The mark of a card ("V" in the customer style, else "√").
std::string CardMark();

// What a card writes into a cell: the text, nothing (nullopt: the cell and its mark stay), or,
// for an empty optional text with erase set, only the mark is erased.
struct CARD_VALUE {
    std::optional<std::string> text;
    bool eraseOnly = false;
    bool atLeft = false; // at the cell's left edge, middle left, instead of its centre
    double textHeight = 0.0; // 0: the cell's own
};
CARD_VALUE JgCardValue(const JG_CARD_STRU& card, const CARD_CELL& cell);
CARD_VALUE PlankCardValue(const PLANK_CARD_STRU& card, const CARD_CELL& cell);

// The cards. record: the working drawing's model space; origin: the part's grid cell. The
// template is JgCard / PlankCard of the settings; a missing or unreadable one draws nothing and
// gives (0, 0)-(236, 110) moved by the origin. Afterwards the selection set holds the card.
f2dRect DrawJgCard(cad::Handle record, const f2dPoint& origin, const JG_CARD_STRU& card);
// The width and height of a card template's drawing (its model space extents); false when it
// cannot be read or holds nothing.
bool CardTemplateSize(const CString& templatePath, double& width, double& height);
f2dRect DrawPlankCard(cad::Handle record, const f2dPoint& origin, const PLANK_CARD_STRU& card);

// The cards of part drawings. A template that is not set, missing, unreadable or empty, that has
// no cell marks or no part-number cell, or that is made for the other kind of part (a plate card
// given for angles) draws no card: the template and why are named on the command line (once a
// run for each template) and false is returned, so that the part is drawn with its title as
// without cards. Otherwise the card is drawn and sketch is its sketch area.
bool DrawJgCardChecked(cad::Handle record, const f2dPoint& origin, const JG_CARD_STRU& card, f2dRect& sketch);
bool DrawPlankCardChecked(cad::Handle record, const f2dPoint& origin, const PLANK_CARD_STRU& card, f2dRect& sketch);

// One run of cards (a group drawing): while it lives, each card template is read from disk once
// and every card of the run is drawn from those bytes. Runs nest; without one, every card reads
// its template.
class CCardTemplateRun {
public:
    CCardTemplateRun();
    ~CCardTemplateRun();
    CCardTemplateRun(const CCardTemplateRun&) = delete;
    CCardTemplateRun& operator=(const CCardTemplateRun&) = delete;

    // The innermost run alive, or null.
    static CCardTemplateRun* Current();
    // The bytes of the template file, read on first use; null when it cannot be read.
    const std::string* Bytes(const CString& templatePath);
    // True the first time a problem with the template is to be told in this run.
    bool FirstProblem(const CString& templatePath);

private:
    std::map<std::string, std::optional<std::string>> m_files;
    std::set<std::string> m_told;
    CCardTemplateRun* m_outer = nullptr;
};
