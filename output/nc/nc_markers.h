// The markers of an angle NC driver's record line, walked as the writer reads them: "<" and ">"
// bracket text that is written as it stands, "%key$type@width$%" a field with its type part, "#" a
// line break. The driver's reader and the writer walk lines with the one walk, so that the reader
// refuses exactly the lines the writer would leave open.
#pragma once

#include <string_view>

// What a walk meets; each does nothing unless a walker wants it.
class CNcMarkerVisitor {
public:
    virtual ~CNcMarkerVisitor() = default;
    // A character inside a bracket and outside any field or type part.
    virtual void Literal(char) {}
    // A "#", wherever it stands.
    virtual void LineBreak() {}
    // A "%" that opens a field.
    virtual void FieldOpened() {}
    // A field closed by its second "%": all between the two, its type part included.
    virtual void Field(std::string_view) {}
    // A type part closed by its second "$": all between the two.
    virtual void TypePart(std::string_view) {}
};

// Walks the line's markers. Returns the marker left open at the line's end: '$' when a type part
// is, else '%' when a field is, else '<' when a bracket is; '\0' when all close.
char WalkNcMarkers(std::string_view line, CNcMarkerVisitor& visitor);
