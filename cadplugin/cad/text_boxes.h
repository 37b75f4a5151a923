// Where the texts of a drawing stand: their boxes estimated as the host paints them, so that a
// part drawing's texts are moved clear of each other and a label is offered where it covers none.
#pragma once

#include "cadhost/sdk/cad_database.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An axis-parallel box of drawing coordinates.
struct TEXT_BOX {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const TEXT_BOX& other, double touch = 0.05) const
    {
        return x0 + touch < other.x1 && other.x0 + touch < x1 && y0 + touch < other.y1 && other.y0 + touch < y1;
    }
};

// The corners of a turned rectangle, in turn round it.
using TEXT_RECT = std::array<cad::Point3, 4>;

// The rectangle a single-line text covers: a CJK character 1.39 heights wide, any other 0.75,
// times the width factor; turned with the text.
TEXT_RECT TextRectOf(const cad::Text& text);
TEXT_RECT MTextRectOf(const cad::MText& text);
// The boxes of those rectangles.
TEXT_BOX TextBoxOf(const cad::Text& text);
TEXT_BOX MTextBoxOf(const cad::MText& text);
// The rectangles of every text of the drawing's model space: texts, multi-line texts and the texts
// of dimensions.
std::vector<TEXT_RECT> DrawnTextRects(const cad::Database& db);
// Whether two convex four-corner shapes overlap by more than `touch` across every side of either
// (shapes that only touch, or lie side by side, do not).
bool QuadsOverlap(const TEXT_RECT& a, const TEXT_RECT& b, double touch = 0.05);
// The rectangles and the boxes of the texts a dimension is drawn with.
std::vector<TEXT_RECT> DimensionTextRects(const cad::Database& db, const cad::Dimension& dimension);
std::vector<TEXT_BOX> DimensionTextBoxes(const cad::Database& db, const cad::Dimension& dimension);
// The boxes of every text of the drawing's model space: texts, multi-line texts and the texts
// of dimensions.
std::vector<TEXT_BOX> DrawnTextBoxes(const cad::Database& db);

// The texts among entities that cover a text, a card's text or a dimension's text met before them
// are moved across their base lines, a step of 0.6 of their height at a time, one way and the
// other in turn, to the nearest place within eight steps where they cover nothing; a text that finds
// none stays. Multi-line texts and dimensions do not move.
void SpreadPartMapTexts(cad::Database& db, const std::vector<cad::Handle>& entities);

// A line of a drawing, its two ends.
using DRAWN_SEGMENT = std::array<cad::Point3, 2>;
// An aligned or rotated dimension measured on a part gets its dimension line put out beyond the
// part's lines, as drawings put it: moved across the direction it measures to the first place, on
// the side that needs the shorter move, beyond every line given (by half its text height at least)
// where neither its dimension line nor its texts cross any of them and its texts cover none of
// clearOf (the texts drawn before it). Returns false, the dimension left as it was, when there is
// no line or no such place within four text heights.
bool PutDimensionBeyond(cad::Database& db, cad::Handle dimension, const std::vector<DRAWN_SEGMENT>& lines,
                        const std::vector<TEXT_RECT>& clearOf = {});

// The dimensions among entities whose texts cover a text, a card's text or a dimension's text met
// before them get their dimension line moved away from the points they measure, a step of 0.6 of
// their text height at a time, to the nearest place within eight steps where their texts cover
// nothing (short dimensions of a chain, "14" beside "10", stand in two rows); one that finds none
// stays. The texts are left for SpreadPartMapTexts, which is run after.
void SpreadPartMapDimensions(cad::Database& db, const std::vector<cad::Handle>& entities);
void SpreadNewPartMapDimensions(uint64_t generation, size_t from);

// The texts of the drawing just made spread apart: the entities the plug-in's selection set
// gained since it held `from` of them in its `generation` (all of them when it was emptied
// since, as a card does).
void SpreadNewPartMapTexts(uint64_t generation, size_t from);
