// The walk of a record line's markers (nc_markers.h).
#include "output/nc/nc_markers.h"

#include <algorithm>
#include <vector>

char WalkNcMarkers(std::string_view line, CNcMarkerVisitor& visitor)
{
    struct Marker {
        char c;
        size_t start; // just after the marker
    };
    std::vector<Marker> markers;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const char top = markers.empty() ? '\0' : markers.back().c;
        if (c == '<') {
            markers.push_back({ c, i + 1 });
        } else if (c == '>') {
            if (top == '<')
                markers.pop_back();
        } else if (c == '#') {
            visitor.LineBreak();
        } else if (c == '%' && top == '%') {
            const std::string_view field = line.substr(markers.back().start, i - markers.back().start);
            markers.pop_back();
            visitor.Field(field);
        } else if (c == '%') {
            markers.push_back({ c, i + 1 });
            visitor.FieldOpened();
        } else if (c == '$' && top == '$') {
            const std::string_view part = line.substr(markers.back().start, i - markers.back().start);
            markers.pop_back();
            visitor.TypePart(part);
        } else if (c == '$') {
            markers.push_back({ c, i + 1 });
        } else if (top == '<') {
            visitor.Literal(c);
        }
    }
    // A type part left open is the fault of its field too; a field left open that of its bracket.
    for (char c : { '$', '%', '<' })
        if (std::any_of(markers.begin(), markers.end(), [c](const Marker& m) { return m.c == c; }))
            return c;
    return '\0';
}
