// The pairs of a drawing file as the writer puts them out, over dxflib's ASCII writer.
#pragma once

#include "cadhost/dxf/dxf_text.h"
#include "cadhost/sdk/cad_geometry.h"

#include <dxflib/dl_writer_ascii.h>

namespace cad::dxf {

class Out {
public:
    explicit Out(DL_WriterA& writer) : m_w(writer) {}
    void Str(int code, std::string_view utf8) const { m_w.dxfString(code, EncodeText(utf8)); }
    void Raw(int code, const char* text) const { m_w.dxfString(code, text); }
    void Int(int code, long long value) const { m_w.dxfString(code, std::to_string(value)); }
    void Real(int code, double value) const { m_w.dxfString(code, RealText(value)); }
    void Hex(int code, Handle handle) const { m_w.dxfString(code, HandleText(handle)); }
    void Point(int code, Point3 p) const
    {
        Real(code, p.x);
        Real(code + 10, p.y);
        Real(code + 20, p.z);
    }

private:
    DL_WriterA& m_w;
};

} // namespace cad::dxf
