// Reads an .xlsx file back with openpyxl (Debian's python3-openpyxl), a reader no one here wrote:
// sheet names, cell values and formulas, merged ranges, a few looks, column widths and how a sheet
// prints.
#pragma once

#include "platform/process.h"

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vektest {

struct XlsxCell {
    std::string type; // "str", "int", "float", "formula"
    std::string value; // as Python prints it; a formula with its '='
    std::string numberFormat;
    std::string hAlign; // "center", "right", ... or "None"
    bool bold = false;
    std::string size; // font size as Python prints it
    std::string bottom; // bottom border style: "thin", "double", "thick" or "None"
};

struct XlsxSheet {
    std::string name;
    std::map<std::string, XlsxCell> cells; // by coordinate ("A1"), cells with a value only
    std::set<std::string> merges; // "A1:O1"
    std::map<std::string, std::string> widths; // column letter -> width
    // The page setup as Python prints it: fitted to pages ("True" or "None"), how many across and
    // down ("1", "0", "None"), and the orientation ("landscape", "portrait", "default" or "None").
    std::string fitToPage, fitToWidth, fitToHeight, orientation;
};

struct XlsxBook {
    bool read = false;
    std::string error; // what the reader said when it failed
    std::vector<XlsxSheet> sheets;
    const XlsxSheet* Sheet(const std::string& name) const
    {
        for (const XlsxSheet& s : sheets) {
            if (s.name == name)
                return &s;
        }
        return nullptr;
    }
};

inline XlsxBook ReadXlsxBack(const std::filesystem::path& path)
{
    static const char* script = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print("sheet\t" + ws.title)
    pr = ws.sheet_properties.pageSetUpPr
    print("page\t%s\t%s\t%s\t%s" % (pr.fitToPage if pr is not None else None, ws.page_setup.fitToWidth,
          ws.page_setup.fitToHeight, ws.page_setup.orientation))
    for rng in ws.merged_cells.ranges:
        print("merge\t" + rng.coord)
    for letter, dim in ws.column_dimensions.items():
        if dim.width is not None:
            print("width\t%s\t%s" % (letter, dim.width))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            t = "formula" if isinstance(v, str) and v.startswith("=") else type(v).__name__
            print("cell\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s" % (c.coordinate, t, str(v).replace("\t", " ").replace("\n", " "),
                  c.number_format, c.alignment.horizontal, bool(c.font.b), c.font.sz, c.border.bottom.style))
)PY";
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, "-X", "utf8", "-c", script, path.string() }, true);
    XlsxBook book;
    if (!run || run.exitCode != 0) {
        book.error = run.error + run.output;
        return book;
    }
    book.read = true;
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string part; std::getline(fields, part, '\t');)
            f.push_back(part);
        if (f.empty())
            continue;
        if (f[0] == "sheet" && f.size() >= 2) {
            book.sheets.push_back({});
            book.sheets.back().name = f[1];
        } else if (book.sheets.empty()) {
            continue;
        } else if (f[0] == "page" && f.size() >= 5) {
            XlsxSheet& sheet = book.sheets.back();
            sheet.fitToPage = f[1];
            sheet.fitToWidth = f[2];
            sheet.fitToHeight = f[3];
            sheet.orientation = f[4];
        } else if (f[0] == "merge" && f.size() >= 2) {
            book.sheets.back().merges.insert(f[1]);
        } else if (f[0] == "width" && f.size() >= 3) {
            book.sheets.back().widths[f[1]] = f[2];
        } else if (f[0] == "cell" && f.size() >= 9) {
            book.sheets.back().cells[f[1]] = { f[2], f[3], f[4], f[5], f[6] == "True", f[7], f[8] };
        }
    }
    return book;
}

} // namespace vektest
