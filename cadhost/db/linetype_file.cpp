// Line types from ".lin" files: "*NAME,description" followed by "A,dash,gap,…".
#include "cadhost/sdk/cad_drawing.h"

#include <cstdlib>
#include <fstream>

namespace cad {

namespace {

// Finds one named line type in a text file and adds it to the database as a record. LoadLinetype
// scans for the header line with that name, takes the next meaningful line as the pattern and
// splits it at commas; Trim cleans each line and item, so stray blanks and carriage returns do not
// matter.
std::string Trim(std::string s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

} // namespace

bool LoadLinetype(Database& db, const std::filesystem::path& linFile, const std::string& name)
{
    if (name.empty())
        return false;
    // A line type already in the table counts as success; the file is not opened and the record
    // stays as it is.
    if (db.FindRecord(TableKind::Linetype, name))
        return true;
    std::ifstream in(linFile);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] != '*')
            continue;
        const auto comma = line.find(',');
        // The name starts after the star, so its length is comma - 1: in "*DASHED,__" the comma is
        // at 7 and six characters are taken.
        if (!SameName(Trim(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1)), name))
            continue;
        auto record = std::make_unique<LinetypeRecord>();
        record->name = name;
        if (comma != std::string::npos)
            record->description = Trim(line.substr(comma + 1));
        std::string pattern;
        while (std::getline(in, pattern)) {
            pattern = Trim(pattern);
            if (!pattern.empty() && pattern[0] != ';')
                break;
        }
        // "A,12.7,-6.35,[TEXT,...],0": numbers are dashes (+), gaps (-) and dots (0); the
        // shapes and texts of complex types in brackets are not kept.
        std::size_t at = pattern.find(',');
        // Here "at" is the comma before an item, which passes over the leading "A".
        while (at != std::string::npos) {
            std::size_t next = pattern.find(',', at + 1);
            std::string item = Trim(pattern.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
            if (!item.empty() && item[0] == '[') {
                // Commas inside the brackets do not separate items, so the search resumes after
                // the closing one.
                next = pattern.find(']', at);
                next = next == std::string::npos ? next : pattern.find(',', next);
            } else if (!item.empty()) {
                char* end = nullptr;
                const double value = std::strtod(item.c_str(), &end);
                // An item with anything left after its number is dropped.
                if (end && *end == '\0')
                    record->pattern.push_back(value);
            }
            at = next;
        }
        return db.AddRecord(TableKind::Linetype, std::move(record)) != 0;
    }
    return false;
}

} // namespace cad
