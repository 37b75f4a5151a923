// The component registry file: reading, updating and rewriting it whole.
#include "platform/com/registry.h"

#include "platform/paths.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Keeps the component registry as an ordered list of named sections, each an ordered list of key
// and value texts. Every public call except the path getter loads the whole file afresh, so
// nothing is cached between calls. Registering and unregistering change that list in memory and
// then write all of it back; the two lookups only read. A ProgID leads to its class through one
// shared section, while each class has a section of its own named after its identifier.
constexpr std::string_view kProgIdSection = "ProgID";
constexpr std::string_view kClassPrefix = "CLSID ";
constexpr std::string_view kServerKey = "InprocServer";
constexpr std::string_view kProgIdKey = "ProgID";

struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;

    const std::string* Find(std::string_view key) const
    {
        for (const auto& [k, v] : values)
            if (k == key)
                return &v;
        return nullptr;
    }
    // Keys stay unique: a repeated key replaces the value in place and keeps its position, and a
    // new one goes to the end.
    void Set(std::string_view key, std::string value)
    {
        for (auto& [k, v] : values)
            if (k == key) {
                v = std::move(value);
                return;
            }
        values.emplace_back(std::string(key), std::move(value));
    }
};

std::string Trim(std::string_view s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    // For " a b " b is 1 and e is 3, so the length is 3 - 1 + 1 = 3 and the inner space survives.
    return std::string(s.substr(b, e - b + 1));
}

// Lines that are neither a section, a key=value pair nor a comment are skipped: a damaged
// line costs only its own entry.
std::vector<Section> ReadRegistry()
{
    std::vector<Section> sections;
    std::ifstream in(ComponentRegistryPath());
    if (!in)
        return sections;
    std::string line;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        // The first and last characters differ, so the text has at least two characters and size()
        // - 2 cannot wrap around.
        if (t.front() == '[' && t.back() == ']') {
            sections.push_back({Trim(std::string_view(t).substr(1, t.size() - 2)), {}});
            continue;
        }
        // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c". A pair
        // ahead of the first section header has no owner and is dropped.
        size_t eq = t.find('=');
        if (eq == std::string::npos || sections.empty())
            continue;
        std::string key = Trim(std::string_view(t).substr(0, eq));
        if (!key.empty())
            sections.back().Set(key, Trim(std::string_view(t).substr(eq + 1)));
    }
    return sections;
}

// The returned reference lasts only until the next call that appends a section, since push_back
// may move the vector's elements.
Section& SectionOf(std::vector<Section>& sections, const std::string& name)
{
    for (Section& s : sections)
        if (s.name == name)
            return s;
    sections.push_back({name, {}});
    return sections.back();
}

const Section* FindSection(const std::vector<Section>& sections, std::string_view name)
{
    for (const Section& s : sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Registration and lookup both build the name here, because section names are compared as exact
// text.
std::string ClassSectionName(const CLSID& clsid) { return std::string(kClassPrefix) + GuidToString(clsid); }

// Written whole or not at all: a temporary file in the same folder renamed over the old one.
bool WriteRegistry(const std::vector<Section>& sections)
{
    std::filesystem::path path = ComponentRegistryPath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ostringstream text;
    text << "; Vek component registry: ProgID -> class identifier -> in-process server library.\n";
    for (const Section& s : sections) {
        text << '[' << s.name << "]\n";
        for (const auto& [k, v] : s.values)
            text << k << '=' << v << '\n';
        text << '\n';
    }
    std::filesystem::path temp = path;
    // The process id in the name keeps two processes from writing to the same temporary file.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text.str();
        // Pushes buffered bytes out now, so that a failed write shows in the stream state before
        // the rename.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path ComponentRegistryPath() { return GetConfigRoot() / "components.ini"; }

HRESULT RegisterComponentClass(const ComponentClassEntry& entry)
{
    std::vector<Section> sections = ReadRegistry();
    std::string clsidText = GuidToString(entry.clsid);
    if (!entry.progId.empty())
        SectionOf(sections, std::string(kProgIdSection)).Set(entry.progId, clsidText);
    // Taken only after the ProgID section is finished with, as this call may append and invalidate
    // earlier references.
    Section& cls = SectionOf(sections, ClassSectionName(entry.clsid));
    cls.Set(kServerKey, entry.inprocServer.string());
    if (!entry.progId.empty())
        cls.Set(kProgIdKey, entry.progId);
    return WriteRegistry(sections) ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT UnregisterComponentClass(const CLSID& clsid)
{
    std::vector<Section> sections = ReadRegistry();
    bool removed = false;
    std::string name = ClassSectionName(clsid);
    // Goes through the whole list, since the reader adds a new section for each header, even a
    // repeated one.
    for (auto it = sections.begin(); it != sections.end();) {
        if (it->name == name) {
            it = sections.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    for (Section& s : sections) {
        if (s.name != kProgIdSection)
            continue;
        // Compares parsed identifiers, not their text; a value that does not parse matches nothing
        // and stays.
        std::erase_if(s.values, [&](const auto& kv) {
            std::optional<GUID> g = ParseGuid(kv.second);
            bool match = g && *g == clsid;
            removed = removed || match;
            return match;
        });
    }
    // With nothing removed the file is left untouched.
    if (!removed)
        return S_FALSE;
    return WriteRegistry(sections) ? S_OK : REGDB_E_WRITEREGDB;
}

// Once the pointer check has passed, any failure leaves *clsid as GUID_NULL. A missing section, a
// missing key and an unparsable value all give the same code.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = GUID_NULL;
    std::vector<Section> sections = ReadRegistry();
    const Section* progIds = FindSection(sections, kProgIdSection);
    const std::string* value = progIds ? progIds->Find(progId) : nullptr;
    if (!value)
        return CO_E_CLASSSTRING;
    std::optional<GUID> g = ParseGuid(*value);
    if (!g)
        return CO_E_CLASSSTRING;
    *clsid = *g;
    return S_OK;
}

// A class section without a server or ProgID key still yields an entry with that field empty, so a
// result does not prove that a library is recorded.
std::optional<ComponentClassEntry> FindComponentClass(const CLSID& clsid)
{
    std::vector<Section> sections = ReadRegistry();
    const Section* cls = FindSection(sections, ClassSectionName(clsid));
    if (!cls)
        return std::nullopt;
    ComponentClassEntry entry{clsid, {}, {}};
    if (const std::string* server = cls->Find(kServerKey))
        entry.inprocServer = *server;
    if (const std::string* progId = cls->Find(kProgIdKey))
        entry.progId = *progId;
    return entry;
}
