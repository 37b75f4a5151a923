// "TOWER_XREC": the tag by which a drawn entity names its model object (part form) or a template
// point its table cell (cell form).
#include "cadplugin/cad/cad_access.h"

#include "platform/textfile.h"

#include <cstring>

namespace {

// The tag's data list; null when the entity has none.
const cad::DataList* TagData(Handle entity)
{
    const cad::Database& db = GetCurDatabase();
    const cad::Object* object = db.Get(entity);
    // An entity without an extension dictionary has no tag; it is not given one here, so reading
    // leaves the drawing unchanged.
    if (!object || object->extDictionary == 0)
        return nullptr;
    const cad::Xrecord* record = db.FindXrecord(object->extDictionary, kTowerXrecKey);
    return record ? &record->data : nullptr;
}

void SetTag(Handle entity, cad::DataList data)
{
    cad::Database& db = GetCurDatabase();
    // Creates the extension dictionary on first use. Both forms of the tag are written under the
    // one key, and nothing in the list says which form it is.
    db.SetXrecord(db.GetOrCreateExtensionDictionary(entity), kTowerXrecKey, std::move(data));
}

} // namespace

void SetEntXrec(Handle entity, uint32_t handle, int32_t kind, const char* label)
{
    // The handle is stored as a signed number and cast back on reading: 4000000000 is kept as
    // -294967296 and returns unchanged.
    cad::DataList data { cad::DataItem::Int(90, static_cast<int32_t>(handle)) };
    // Kind 0 is left out, so GetEntXrecHandle reports it as kXrecKindUnset (100) and not as 0.
    if (kind != 0)
        data.push_back(cad::DataItem::Int(90, kind));
    if (label && *label)
        data.push_back(cad::DataItem::String(1, label));
    SetTag(entity, std::move(data));
}

uint32_t GetEntXrecHandle(Handle entity, int32_t* kind)
{
    const cad::DataList* data = TagData(entity);
    // Items are read by place, since handle and kind share code 90. A cell tag is accepted too and
    // would give its dataType as the handle, so the caller must know which form the entity
    // carries.
    const auto* first = data && !data->empty() ? std::get_if<int32_t>(&(*data)[0].value) : nullptr;
    if (!first) {
        if (kind)
            *kind = -1;
        return 0;
    }
    if (kind) {
        // With the kind left out, a label stands in second place; being a string, it fails the
        // type test and the kind reads as unset.
        const auto* second = data->size() > 1 ? std::get_if<int32_t>(&(*data)[1].value) : nullptr;
        *kind = second ? *second : kXrecKindUnset;
    }
    return static_cast<uint32_t>(*first);
}

bool GetEntXrecString(Handle entity, CString& text)
{
    const cad::DataList* data = TagData(entity);
    if (!data)
        return false;
    // The label is found by its code, not its place, because it is the second or the third item
    // depending on whether a kind was written.
    for (const cad::DataItem& item : *data)
        if (item.code == 1)
            if (const auto* s = std::get_if<std::string>(&item.value)) {
                text = CString(*s);
                return true;
            }
    return false;
}

bool GetEntXrecString(Handle entity, char* buffer, size_t bufferSize)
{
    CString text;
    if (!buffer || bufferSize == 0 || !GetEntXrecString(entity, text))
        return false;
    // A tag read from a drawing may hold any length: cut it to the buffer between characters.
    const size_t length = Utf8CharBoundary(text.View(), bufferSize - 1);
    // The cut leaves one byte for the terminator: with a buffer of 8 and three characters of 3
    // bytes each, at most 7 bytes fit, so 6 are copied.
    std::memcpy(buffer, text.GetString(), length);
    buffer[length] = '\0';
    return true;
}

bool GetPointXrecCell(Handle pointEntity, TABLE_TEMPLATE_CELL& cell)
{
    const cad::Object* object = GetCurDatabase().Get(pointEntity);
    if (!object || object->Type() != cad::ObjectType::Point)
        return false;
    const cad::DataList* data = TagData(pointEntity);
    // The cell form has eight items and the part form at most three, so a part tag is refused
    // here.
    if (!data || data->size() < 8)
        return false;
    int32_t ints[2];
    double reals[6];
    for (int i = 0; i < 2; ++i) {
        const auto* v = std::get_if<int32_t>(&(*data)[i].value);
        if (!v)
            return false;
        ints[i] = *v;
    }
    for (int i = 0; i < 6; ++i) {
        // The six reals follow the two integers, at places 2 to 7. An integer in one of these
        // places is refused, not converted.
        const auto* v = std::get_if<double>(&(*data)[2 + i].value);
        if (!v)
            return false;
        reals[i] = *v;
    }
    // The cell is filled only after all eight values passed, so a failed call leaves the caller's
    // cell untouched.
    cell.dataType = ints[0];
    cell.itemCode = ints[1];
    cell.textHeight = reals[0];
    cell.widthFactor = reals[1];
    cell.minX = reals[2];
    cell.minY = reals[3];
    cell.maxX = reals[4];
    cell.maxY = reals[5];
    return true;
}

void SetPointXrecCell(Handle pointEntity, const TABLE_TEMPLATE_CELL& cell)
{
    using cad::DataItem;
    // GetPointXrecCell relies on exactly this order, as the codes repeat and cannot tell the
    // values apart; a change here needs the same change there.
    SetTag(pointEntity, { DataItem::Int(90, cell.dataType), DataItem::Int(90, cell.itemCode),
                            DataItem::Real(40, cell.textHeight), DataItem::Real(40, cell.widthFactor),
                            DataItem::Real(40, cell.minX), DataItem::Real(40, cell.minY),
                            DataItem::Real(40, cell.maxX), DataItem::Real(40, cell.maxY) });
}
