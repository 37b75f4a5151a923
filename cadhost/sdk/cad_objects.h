// The objects of a drawing: table records, entities, dictionaries and xrecords.
#pragma once

#include "cadhost/sdk/cad_geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cad {

// Every object of a drawing has a handle, unique in its database; 0 means none.
using Handle = std::uint64_t;

enum class ObjectType {
    Layer,
    Linetype,
    TextStyle,
    DimStyle,
    BlockRecord,
    Line,
    Circle,
    Arc,
    Point,
    Text,
    MText,
    LwPolyline,
    Dimension,
    Insert,
    Dictionary,
    Xrecord,
};

// The drawing-file name of an object type ("LINE", "LWPOLYLINE", …).
const char* TypeName(ObjectType type);

class Object {
public:
    virtual ~Object() = default;
    virtual ObjectType Type() const = 0;
    virtual std::unique_ptr<Object> Clone() const = 0;
    // Same type and every stored field equal (handles, owner and erased flag included).
    virtual bool Equals(const Object& other) const = 0;
    bool IsEntity() const { return Type() >= ObjectType::Line && Type() <= ObjectType::Insert; }

    Handle handle = 0;
    Handle owner = 0;
    Handle extDictionary = 0; // the object's extension dictionary, 0 when it has none
    bool erased = false;

    bool operator==(const Object&) const = default;
};

// Clone and Equals for a final class T.
template <class T, class Base>
class ObjectOf : public Base {
public:
    std::unique_ptr<Object> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
    bool Equals(const Object& other) const override
    {
        return other.Type() == this->Type() && static_cast<const T&>(*this) == static_cast<const T&>(other);
    }
    ObjectType Type() const override { return T::kType; }
};

// ---- table records --------------------------------------------------------------------------

class NameIndex;

// The name of a table record, read as a string. A record in a table of a database tells the
// database when it is renamed, which keeps the database's index of names right (records are found
// by name without a search): a name changes only by assignment, and the string's other members
// that change it are not offered. A copy of a name belongs to no table.
class RecordName : public std::string {
public:
    RecordName() = default;
    RecordName(const char* text) : std::string(text) {}
    RecordName(std::string text) : std::string(std::move(text)) {}
    RecordName(std::string_view text) : std::string(text) {}
    RecordName(const RecordName& other) : std::string(other) {}
    ~RecordName() = default;
    RecordName& operator=(const RecordName& other) { return Rename(std::string(other)); }
    RecordName& operator=(std::string text) { return Rename(std::move(text)); }
    RecordName& operator=(std::string_view text) { return Rename(std::string(text)); }
    RecordName& operator=(const char* text) { return Rename(std::string(text)); }

    const std::string& Str() const { return *this; }
    const char& operator[](size_type i) const { return std::string::operator[](i); }
    const char& at(size_type i) const { return std::string::at(i); }
    const char& front() const { return std::string::front(); }
    const char& back() const { return std::string::back(); }
    const char* data() const { return std::string::data(); }
    const_iterator begin() const { return std::string::cbegin(); }
    const_iterator end() const { return std::string::cend(); }
    const_reverse_iterator rbegin() const { return std::string::crbegin(); }
    const_reverse_iterator rend() const { return std::string::crend(); }

    template <class... A> void append(A&&...) = delete;
    template <class... A> void assign(A&&...) = delete;
    template <class... A> void insert(A&&...) = delete;
    template <class... A> void erase(A&&...) = delete;
    template <class... A> void replace(A&&...) = delete;
    template <class... A> void resize(A&&...) = delete;
    template <class... A> void push_back(A&&...) = delete;
    template <class... A> void swap(A&&...) = delete;
    template <class A> RecordName& operator+=(A&&) = delete;
    void pop_back() = delete;
    void clear() = delete;

private:
    friend class Database;
    RecordName& Rename(std::string text);

    NameIndex* m_index = nullptr; // the index of the table the record is in, null when none
    int m_table = 0;
    Handle m_record = 0;
};

class SymbolRecord : public Object {
public:
    RecordName name;
    bool operator==(const SymbolRecord&) const = default;
};

class LayerRecord final : public ObjectOf<LayerRecord, SymbolRecord> {
public:
    static constexpr ObjectType kType = ObjectType::Layer;
    int colour = 7; // 1 to 255
    std::string linetype = "Continuous";
    bool frozen = false;
    bool locked = false;
    bool off = false;
    bool operator==(const LayerRecord&) const = default;
};

class LinetypeRecord final : public ObjectOf<LinetypeRecord, SymbolRecord> {
public:
    static constexpr ObjectType kType = ObjectType::Linetype;
    std::string description;
    std::vector<double> pattern; // dash > 0, gap < 0, dot 0
    double PatternLength() const;
    bool operator==(const LinetypeRecord&) const = default;
};

class TextStyleRecord final : public ObjectOf<TextStyleRecord, SymbolRecord> {
public:
    static constexpr ObjectType kType = ObjectType::TextStyle;
    std::string font = "txt";
    std::string bigFont;
    double height = 0.0; // 0: the height is asked for each text
    double widthFactor = 1.0;
    bool operator==(const TextStyleRecord&) const = default;
};

class DimStyleRecord final : public ObjectOf<DimStyleRecord, SymbolRecord> {
public:
    static constexpr ObjectType kType = ObjectType::DimStyle;
    double dimasz = 2.5;   // arrow size
    std::string dimblk;    // arrow block name ("" the closed filled arrow)
    std::string dimblk1;
    std::string dimblk2;
    double dimexe = 1.25;  // extension beyond the dimension line
    double dimexo = 0.625; // extension line offset
    double dimdli = 3.75;  // baseline spacing
    int dimtad = 0;        // text above the line
    bool dimtih = true;    // inside text horizontal
    bool dimtoh = true;    // outside text horizontal
    double dimtxt = 2.5;   // text height
    std::string dimtxsty = "Standard";
    double dimgap = 0.625;
    int dimdec = 4;
    int dimtdec = 4;
    bool dimtix = false;
    bool dimtofl = false;
    bool operator==(const DimStyleRecord&) const = default;
};

class BlockRecord final : public ObjectOf<BlockRecord, SymbolRecord> {
public:
    static constexpr ObjectType kType = ObjectType::BlockRecord;
    Point3 base;
    std::vector<Handle> entities; // in drawing order, erased ones included
    bool operator==(const BlockRecord&) const = default;
};

// ---- entities -------------------------------------------------------------------------------

inline constexpr int kColourByBlock = 0;
inline constexpr int kColourByLayer = 256;

class Entity : public Object {
public:
    std::string layer = "0";
    int colour = kColourByLayer;
    std::string linetype = "ByLayer";
    // Moves, turns and scales the entity (uniform scale in the xy plane).
    virtual void Transform(const Matrix4& m) = 0;
    // The points that bound the entity, for extents and window selection.
    virtual void AddExtents(Extents& box) const = 0;
    bool operator==(const Entity&) const = default;
};

class Line final : public ObjectOf<Line, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::Line;
    Point3 start, end;
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override;
    bool operator==(const Line&) const = default;
};

class Circle final : public ObjectOf<Circle, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::Circle;
    Point3 centre;
    double radius = 0.0;
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override;
    bool operator==(const Circle&) const = default;
};

// Counter-clockwise from startAngle to endAngle, in degrees.
class Arc final : public ObjectOf<Arc, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::Arc;
    Point3 centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    Point3 StartPoint() const;
    Point3 EndPoint() const;
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override;
    bool operator==(const Arc&) const = default;
};

class PointEntity final : public ObjectOf<PointEntity, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::Point;
    Point3 position;
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override;
    bool operator==(const PointEntity&) const = default;
};

// A single-line text. With both modes 0 it stands at position; otherwise at alignPoint.
class Text final : public ObjectOf<Text, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::Text;
    Point3 position;
    Point3 alignPoint;
    double height = 2.5;
    std::string text;
    double rotation = 0.0; // degrees
    double widthFactor = 1.0;
    std::string style = "Standard";
    int horizontalMode = 0; // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    int verticalMode = 0;   // 0 baseline, 1 bottom, 2 middle, 3 top
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override;
    bool operator==(const Text&) const = default;
};

class MText final : public ObjectOf<MText, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::MText;
    Point3 location;
    double height = 2.5;
    double width = 0.0;
    std::string contents;
    std::string style = "Standard";
    int attachment = 1;    // 1 top left … 9 bottom right
    int flowDirection = 1; // 1 left to right
    double rotation = 0.0; // degrees
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override;
    bool operator==(const MText&) const = default;
};

struct PolyVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0; // tan of a quarter of the arc's angle to the next vertex
    bool operator==(const PolyVertex&) const = default;
};

class LwPolyline final : public ObjectOf<LwPolyline, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::LwPolyline;
    std::vector<PolyVertex> vertices;
    bool closed = false;
    double elevation = 0.0;
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override;
    bool operator==(const LwPolyline&) const = default;
};

enum class DimensionKind { Rotated = 0, Aligned = 1, Angular3Point = 5 };

// Linear dimensions measure between xLine1 and xLine2 with their line through dimLinePoint;
// the angular one measures at vertex between the rays to xLine1 and xLine2, its arc through
// dimLinePoint. The drawn lines, ticks and text are made from these when drawn or saved.
class Dimension final : public ObjectOf<Dimension, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::Dimension;
    DimensionKind kind = DimensionKind::Rotated;
    Point3 dimLinePoint;
    Point3 xLine1;
    Point3 xLine2;
    Point3 vertex;         // angular only
    Point3 textPosition;   // middle of the text
    double rotation = 0.0; // rotated only, degrees
    std::string text;      // "" the measurement, "<>" stands for it within a text
    std::string style = "Standard";
    double Measurement() const; // length, or the angle in degrees
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override;
    bool operator==(const Dimension&) const = default;
};

class Insert final : public ObjectOf<Insert, Entity> {
public:
    static constexpr ObjectType kType = ObjectType::Insert;
    std::string block;
    Point3 position;
    Point3 scale { 1.0, 1.0, 1.0 };
    double rotation = 0.0; // degrees
    // Block coordinates to drawing coordinates (about the block's base point).
    Matrix4 BlockTransform(Point3 blockBase) const;
    void Transform(const Matrix4& m) override;
    void AddExtents(Extents& box) const override; // the insertion point; see Database::EntityExtents
    bool operator==(const Insert&) const = default;
};

// ---- dictionaries and xrecords --------------------------------------------------------------

class Dictionary final : public ObjectOf<Dictionary, Object> {
public:
    static constexpr ObjectType kType = ObjectType::Dictionary;
    std::map<std::string, Handle> entries;
    bool operator==(const Dictionary&) const = default;
};

// One item of an xrecord's data: a group code and its value. Codes 1 to 9 hold texts, 10 to 59
// reals, 60 to 99 integers (the groups a drawing file gives them).
struct DataItem {
    int code = 0;
    std::variant<std::int32_t, double, std::string> value;
    bool operator==(const DataItem&) const = default;
    static DataItem Int(int code, std::int32_t v) { return { code, v }; }
    static DataItem Real(int code, double v) { return { code, v }; }
    static DataItem String(int code, std::string v) { return { code, std::move(v) }; }
};
using DataList = std::vector<DataItem>;

class Xrecord final : public ObjectOf<Xrecord, Object> {
public:
    static constexpr ObjectType kType = ObjectType::Xrecord;
    DataList data;
    bool operator==(const Xrecord&) const = default;
};

// The value kind a group code holds in an xrecord: 0 text, 1 real, 2 integer, -1 none we keep.
int DataKindOfCode(int code);

} // namespace cad
