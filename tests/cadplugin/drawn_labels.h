// The texts of a saved drawing as an outside reader sees them (titles, labels, notes and the texts
// of dimensions, each with the rectangle it is painted over), and the pairs of them that overlap.
#pragma once

#include "plugin_fixture.h"

#include "cadplugin/cad/text_boxes.h"

#include <string>
#include <vector>

namespace plugintest {

struct DrawnLabel {
    TEXT_RECT rect;
    std::string kind, text;
};

inline std::vector<DrawnLabel> DrawnLabels(const std::vector<DrawnItem>& drawn)
{
    std::vector<DrawnLabel> labels;
    for (const DrawnItem& item : drawn) {
        if ((item.kind != "TEXT" && item.kind != "MTEXT" && item.kind != "DIMTEXT") || item.text.empty() || item.v.size() < 15)
            continue;
        DrawnLabel label { {}, item.kind, item.text };
        for (size_t k = 0; k < 4; ++k)
            label.rect[k] = { item.v[7 + 2 * k], item.v[8 + 2 * k], 0 };
        labels.push_back(std::move(label));
    }
    return labels;
}

// How many pairs of the labels overlap; the first ten are named as failures.
inline int CountOverlappingLabels(const std::vector<DrawnLabel>& labels)
{
    int overlaps = 0;
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (QuadsOverlap(labels[i].rect, labels[j].rect) && ++overlaps <= 10)
                ADD_FAILURE() << labels[i].kind << " \"" << labels[i].text << "\" over " << labels[j].kind << " \""
                              << labels[j].text << "\" at " << labels[i].rect[0].x << "," << labels[i].rect[0].y;
    return overlaps;
}

} // namespace plugintest
