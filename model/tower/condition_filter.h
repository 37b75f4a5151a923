// Condition filters of the tower: the typed tokens of a condition (keywords, numbers, handles,
// texts and a point) that CTower::FilterJgByCondition and CTower::FilterNodeByCondition read.
#pragma once

#include "geometry/entities/point3d.h"

#include <cstdint>
#include <string>
#include <vector>

class CString;

// One token of a condition. Keywords and text values are texts; handles and numbers are
// integers; "节点坐标" takes a point. A condition is written as a braced list, e.g.
//   tower.FilterJgByCondition(list, {"角钢", "<或", "起点句柄", h, "终点句柄", h, "或>", "结束"});
struct CondToken {
    enum Kind { TEXT, INTEGER, POINT };
    Kind kind;
    std::string text;
    int64_t integer = 0;
    f3dPoint point;

    CondToken(const char* t)
        : kind(TEXT)
        , text(t ? t : "")
    {
    }
    CondToken(const std::string& t)
        : kind(TEXT)
        , text(t)
    {
    }
    CondToken(const CString& t);
    CondToken(int32_t v)
        : kind(INTEGER)
        , integer(v)
    {
    }
    CondToken(uint32_t v)
        : kind(INTEGER)
        , integer(v)
    {
    }
    CondToken(const f3dPoint& p)
        : kind(POINT)
        , point(p)
    {
    }
};

using CondTokens = std::vector<CondToken>;

// The message boxes of mismatched and too deeply nested groups.
inline constexpr const char* kCondMismatchText = "条件匹配错误,程序可能出错";
inline constexpr const char* kCondJgAndMismatchText = "条件配错误,程序可能出错"; // "与>" in the angle filter
inline constexpr const char* kCondTooManyText = "条件太多了,程序出错";
