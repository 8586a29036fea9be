// Reading the content folder: description files, archives, checksums.
#include "standin.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace standin {

// The first entry with the key wins. The default covers only an absent key: a line "key =" yields
// an empty text, which ToInt and ToFloat then turn into their own default.
std::string IniSection::Get(const std::string& key, const std::string& def) const
{
    for (const auto& e : entries)
        if (e.first == key)
            return e.second;
    return def;
}

// Returns the values of a repeated key in file order; ParseIni keeps duplicates so that lists such
// as "item", "position" or "unit" can take one line per element.
std::vector<std::string> IniSection::GetAll(const std::string& key) const
{
    std::vector<std::string> result;
    for (const auto& e : entries)
        if (e.first == key)
            result.push_back(e.second);
    return result;
}

bool IniSection::Has(const std::string& key) const
{
    for (const auto& e : entries)
        if (e.first == key)
            return true;
    return false;
}

// A text of blanks only ends with b equal to e and gives an empty string. The cast to unsigned
// char is needed because isspace is undefined for negative char values.
std::string Trim(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    return text.substr(b, e - b);
}

std::string ToUpper(const std::string& text)
{
    std::string r = text;
    for (char& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Parts are trimmed and empty ones dropped, so "a, ,b" split at a comma gives two parts, and an
// index counts only the parts that hold text. Dropping them also lets several blanks stand between
// numbers when the separator is a space.
std::vector<std::string> SplitList(const std::string& text, char sep)
{
    std::vector<std::string> result;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) {
        part = Trim(part);
        if (!part.empty())
            result.push_back(part);
    }
    return result;
}

// Sections stay in file order and repeated names stay separate, which is how one description can
// hold many "option" or "side" sections. Entries before the first section header are ignored, as
// are lines without "=".
std::vector<IniSection> ParseIni(const std::string& text)
{
    std::vector<IniSection> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The comment is cut before anything else is looked at, so neither a value nor a section
        // name can contain "#".
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = Trim(line);
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            sections.push_back(IniSection{Trim(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        // Only the first "=" splits the line: "a = b = c" gives the key "a" and the value "b = c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos || sections.empty())
            continue;
        sections.back().entries.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return sections;
}

// Table-driven CRC-32 with the reflected polynomial. Passing an earlier result as crc continues
// it, so checksumming "ab" equals checksumming "b" with the result for "a"; start a new run with
// 0.
uint32_t Crc32(const void* data, size_t size, uint32_t crc)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    // Inverting on entry undoes the inversion on return, which is what makes chained calls work.
    crc = ~crc;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// On a failed open, out keeps its old value. An empty file succeeds with an empty text: inserting
// nothing sets the fail state of ss, not of in, and ss is not tested.
bool ReadWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool GlobMatch(const std::string& pattern, const std::string& text)
{
    // "*" matches within one path element; everything else literally.
    std::function<bool(size_t, size_t)> match = [&](size_t p, size_t t) -> bool {
        while (p < pattern.size()) {
            if (pattern[p] == '*') {
                // Tries each length for the star, beginning with zero, and recurses for the rest
                // of the pattern. The rest is tried before the slash test, so a star can end right
                // in front of a "/".
                for (size_t k = t;; ++k) {
                    if (match(p + 1, k))
                        return true;
                    if (k >= text.size() || text[k] == '/')
                        return false;
                }
            }
            if (t >= text.size() || pattern[p] != text[t])
                return false;
            ++p;
            ++t;
        }
        return t == text.size();
    };
    return match(0, 0);
}

namespace {

// from_chars ignores the locale, so the decimal separator is a point even under a comma locale. It
// takes no leading blanks, plus sign or "0x", so these are handled here first: " -0x10" gives -16.
// On failure value and stop are left untouched; on success stop, if given, points at the first
// unread character, and trailing text is no error.
template <class T>
bool ParseNumberAs(const char* begin, const char* end, T& value, const char** stop)
{
    const char* p = begin;
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    std::chars_format format = std::chars_format::general;
    // More than two characters are required, so a bare "0x" is read as the decimal 0 with stop at
    // the "x".
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        format = std::chars_format::hex;
        p += 2;
    }
    // from_chars would accept a minus itself, so without this test "+-5" or "0x-5" would pass as a
    // number.
    if (p < end && (*p == '+' || *p == '-'))
        return false;
    T parsed{};
    const auto result = std::from_chars(p, end, parsed, format);
    if (result.ec != std::errc())
        return false;
    value = negative ? -parsed : parsed;
    if (stop)
        *stop = result.ptr;
    return true;
}

}  // namespace

bool ParseNumber(const char* begin, const char* end, double& value, const char** stop)
{
    return ParseNumberAs(begin, end, value, stop);
}

bool ParseNumber(const char* begin, const char* end, float& value, const char** stop)
{
    return ParseNumberAs(begin, end, value, stop);
}

// Precision counts significant digits as with printf's %g, but with a point in every locale:
// 1234567 at precision 3 gives "1.23e+06". A result too long for the buffer comes out as "0".
std::string FormatNumber(double value, int precision)
{
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    return result.ec == std::errc() ? std::string(buf, result.ptr) : std::string("0");
}

namespace {

bool IsDir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// A folder that can't be opened gives an empty list, so optional folders need no check by the
// caller. Sorting matters because readdir promises no order, and the checksums depend on the order
// of files.
std::vector<std::string> ListDir(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Collects paths relative to root, which must end in a slash because names are appended to it
// directly. Folders themselves are not listed, so an empty one leaves no trace in a checksum or a
// packed archive.
void ListFilesRecursive(const std::string& root, const std::string& rel, std::vector<std::string>& out)
{
    for (const auto& n : ListDir(root + rel)) {
        const std::string path = rel.empty() ? n : rel + "/" + n;
        if (IsDir(root + path))
            ListFilesRecursive(root, path, out);
        else
            out.push_back(path);
    }
}

// The default stands in for an empty text only. Text without a leading number gives 0, and "12abc"
// gives 12.
int ToInt(const std::string& s, int def = 0)
{
    if (s.empty())
        return def;
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

// As with ToInt, the default is for empty text; unreadable text gives 0.
float ToFloat(const std::string& s, float def = 0)
{
    if (s.empty())
        return def;
    float value = 0;
    return ParseNumber(s.data(), s.data() + s.size(), value) ? value : 0.0f;
}

// The code is the position in the list plus one, so "number" is 3, and an unknown type is 0.
// ParseOption switches on these values, so the order of the names must not change.
int OptionTypeCode(const std::string& type)
{
    static const char* const names[] = {"bool", "list", "number", "string", "section"};
    for (int i = 0; i < 5; ++i)
        if (type == names[i])
            return i + 1;
    return 0;
}

// Only the fields belonging to the option's type are read; the others keep what Option starts
// with. A missing name falls back to the key.
Option ParseOption(const IniSection& s)
{
    Option o;
    o.key = s.Get("key");
    o.name = s.Get("name", o.key);
    o.desc = s.Get("desc");
    o.section = s.Get("section");
    o.style = s.Get("style");
    o.type = OptionTypeCode(s.Get("type"));
    switch (o.type) {
    case 1:
        o.boolDef = ToInt(s.Get("default"));
        break;
    case 2:
        o.listDef = s.Get("default");
        for (const auto& item : s.GetAll("item")) {
            // An item reads "key|name|description": "1|Small" gives the key "1", the name "Small"
            // and no description, while a lone "1" also serves as its own name.
            const auto parts = SplitList(item, '|');
            OptionItem it;
            it.key = parts.size() > 0 ? parts[0] : std::string();
            it.name = parts.size() > 1 ? parts[1] : it.key;
            it.desc = parts.size() > 2 ? parts[2] : std::string();
            o.items.push_back(it);
        }
        break;
    case 3:
        o.numberDef = ToFloat(s.Get("default"));
        o.numberMin = ToFloat(s.Get("min"));
        o.numberMax = ToFloat(s.Get("max"));
        o.numberStep = ToFloat(s.Get("step"), 1);
        break;
    case 4:
        o.stringDef = s.Get("default");
        o.stringMaxLen = ToInt(s.Get("maxlen"), 100);
        break;
    default:
        break;
    }
    return o;
}

// Covers names as well as contents, in the order of a.files, so renaming a file changes the result
// too. An unreadable file makes the whole checksum 0.
uint32_t FilesChecksum(const Archive& a)
{
    uint32_t crc = 0;
    for (const auto& f : a.files) {
        std::string data;
        if (!a.Read(f, data))
            return 0;
        // The extra byte is the name's terminating zero. It keeps name and content apart: file
        // "ab" holding "c" differs from file "a" holding "bc".
        crc = Crc32(f.data(), f.size() + 1, crc);
        crc = Crc32(data.data(), data.size(), crc);
    }
    return crc;
}

// Fills the archive from either form: a folder is listed and stays on disk, a packed file is
// unpacked into memory. The checksum comes last because it reads through Archive::Read, which
// needs folder, packed and files in place.
bool ReadArchive(const std::string& folder, const std::string& name, Archive& a)
{
    a.name = name;
    a.folder = folder + name;
    if (!IsDir(a.folder)) {
        std::string bytes;
        if (!ReadWholeFile(a.folder, bytes) || !UnpackArchive(bytes, a.packed))
            return false;
        for (const auto& file : a.packed)
            a.files.push_back(file.first);
    } else {
        ListFilesRecursive(a.folder + "/", "", a.files);
        for (const auto& f : a.files) {
            std::string data;
            // The data is thrown away; the read only makes an unreadable file reject the archive
            // here, since FilesChecksum could merely answer 0.
            if (!ReadWholeFile(a.folder + "/" + f, data))
                return false;
        }
    }
    a.checksum = FilesChecksum(a);
    return true;
}

bool HasExtension(const std::string& name, const std::string& extension)
{
    // The name must be longer than the extension, so a file called just ".sdp" does not count, and
    // the subtraction can't wrap.
    return name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

// A value keeps to one line; "\\n" in a description stands for a line feed.
std::string LineFeeds(std::string text)
{
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// Adds one map to the content and writes the dependencies into the archive itself. A map without a
// name is reported and left out, but LoadArchives still registers its archive, so others can
// depend on it.
void ReadMap(Content& c, Archive& a, const std::vector<IniSection>& ini)
{
    Map m;
    m.archive = a.name;
    for (const auto& s : ini) {
        if (s.name == "map") {
            m.name = s.Get("name");
            m.description = LineFeeds(s.Get("description"));
            m.author = s.Get("author");
            // Both sizes are at least 1, and a single number makes a square map: "12" gives 12 by
            // 12, "0 5" gives 1 by 5.
            const auto size = SplitList(s.Get("size", "8 8"), ' ');
            m.sizeX = std::max(1, size.size() > 0 ? ToInt(size[0]) : 8);
            m.sizeY = std::max(1, size.size() > 1 ? ToInt(size[1]) : m.sizeX);
            m.tidal = ToInt(s.Get("tidal"));
            m.gravity = ToInt(s.Get("gravity"), 100);
            m.maxMetal = ToFloat(s.Get("maxmetal"), 1);
            m.extractorRadius = ToInt(s.Get("extractorradius"), 400);
            m.minWind = ToInt(s.Get("minwind"));
            m.maxWind = ToInt(s.Get("maxwind"));
            a.depends = SplitList(s.Get("depends"), ',');
        } else if (s.name == "terrain") {
            m.seed = static_cast<uint32_t>(std::strtoul(s.Get("seed", "1").c_str(), nullptr, 10));
            m.style = s.Get("style", "plains");
            m.palette = s.Get("palette", "temperate");
            m.waterLevel = ToFloat(s.Get("waterlevel"), 0.2f);
        } else if (s.name == "start") {
            for (const auto& p : s.GetAll("position")) {
                const auto xy = SplitList(p, ' ');
                // A position without exactly two parts is dropped, which moves the later ones up.
                if (xy.size() == 2)
                    m.positions.emplace_back(ToInt(xy[0]), ToInt(xy[1]));
            }
        } else if (s.name == "option") {
            m.options.push_back(ParseOption(s));
        }
    }
    if (m.name.empty()) {
        c.problems.push_back("map archive " + a.name + " has no map name");
        return;
    }
    c.maps.push_back(m);
}

// Works like ReadMap, but the order of sections matters for AI options. Most names have a
// fallback, so a short description still gives a usable entry.
void ReadGame(Content& c, Archive& a, const std::vector<IniSection>& ini)
{
    Game g;
    g.archive = a.name;
    for (const auto& s : ini) {
        if (s.name == "game") {
            g.name = s.Get("name");
            g.shortName = s.Get("shortname");
            g.version = s.Get("version");
            g.mutator = s.Get("mutator");
            g.game = s.Get("game", g.name);
            g.shortGame = s.Get("shortgame", g.shortName);
            g.description = s.Get("description");
            a.depends = SplitList(s.Get("depends"), ',');
        } else if (s.name == "side") {
            Side side;
            side.name = s.Get("name");
            const auto rgb = SplitList(s.Get("color", "128 128 128"), ' ');
            if (rgb.size() == 3) {
                side.red = ToInt(rgb[0]);
                side.green = ToInt(rgb[1]);
                side.blue = ToInt(rgb[2]);
            }
            g.sides.push_back(side);
        } else if (s.name == "units") {
            for (const auto& u : s.GetAll("unit")) {
                const auto parts = SplitList(u, '|');
                if (!parts.empty())
                    g.units.emplace_back(parts[0], parts.size() > 1 ? parts[1] : parts[0]);
            }
        } else if (s.name == "option") {
            g.options.push_back(ParseOption(s));
        } else if (s.name == "skirmishai") {
            SkirmishAI ai;
            for (const auto& e : s.entries) {
                // Everything but the library is kept as key and value in file order, for
                // SkirmishAI::Info to look up.
                if (e.first == "library")
                    ai.library = e.second;
                else
                    ai.info.push_back(e);
            }
            g.skirmishAIs.push_back(ai);
        } else if (s.name == "aioption") {
            // Options go to the AIs read so far whose "shortName" matches, so an "aioption"
            // section must follow its "skirmishai" section; otherwise it is dropped without a
            // report.
            const std::string owner = s.Get("ai");
            for (auto& ai : g.skirmishAIs)
                if (ai.Info("shortName") == owner)
                    ai.options.push_back(ParseOption(s));
        } else if (s.name == "luaai") {
            g.luaAIs.push_back(LuaAI{s.Get("name"), s.Get("desc")});
        } else if (s.name == "validmaps") {
            for (const auto& m : s.GetAll("map"))
                g.validMaps.push_back(m);
        }
    }
    if (g.name.empty()) {
        c.problems.push_back("game archive " + a.name + " has no game name");
        return;
    }
    c.games.push_back(g);
}

}  // namespace

const char* const kPackedArchiveExtension = ".sdp";

namespace {
// PackArchive writes this line and UnpackArchive demands it, line feed included, so changing it
// makes existing packed archives unreadable.
const char* const kPackedMagic = "STANDIN-ARCHIVE 1\n";
}

// An empty packed map marks the folder form, read from disk at each call; otherwise the text comes
// from memory. On failure data keeps its old value in both forms.
bool Archive::Read(const std::string& rel, std::string& data) const
{
    if (packed.empty())
        return ReadWholeFile(folder + "/" + rel, data);
    const auto it = packed.find(rel);
    if (it == packed.end())
        return false;
    data = it->second;
    return true;
}

// After the magic line each file is its path, its size and its raw bytes: "a.txt" holding "hi"
// becomes "a.txt", line feed, "2", line feed, "hi". The next path follows at once, so contents may
// hold line feeds or zero bytes. On failure packed holds an incomplete archive.
bool PackArchive(const std::string& folder, std::string& packed)
{
    std::vector<std::string> files;
    ListFilesRecursive(WithTrailingSlash(folder), "", files);
    packed = kPackedMagic;
    for (const auto& f : files) {
        std::string data;
        if (!ReadWholeFile(WithTrailingSlash(folder) + f, data))
            return false;
        packed += f + "\n" + std::to_string(data.size()) + "\n" + data;
    }
    return true;
}

// Reverses PackArchive and refuses the text at the first malformed entry. Entries read before that
// stay in files, so the caller must drop them when the answer is false.
bool UnpackArchive(const std::string& packed, std::map<std::string, std::string>& files)
{
    const std::string magic = kPackedMagic;
    if (packed.compare(0, magic.size(), magic) != 0)
        return false;
    files.clear();
    size_t at = magic.size();
    while (at < packed.size()) {
        const size_t name_end = packed.find('\n', at);
        if (name_end == std::string::npos || name_end == at)
            return false;
        const std::string name = packed.substr(at, name_end - at);
        const size_t size_end = packed.find('\n', name_end + 1);
        if (size_end == std::string::npos)
            return false;
        const std::string size_text = packed.substr(name_end + 1, size_end - name_end - 1);
        // strtoull would also take blanks and signs, so only plain digits are let through.
        if (size_text.empty() || size_text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const unsigned long long size = std::strtoull(size_text.c_str(), nullptr, 10);
        // No path may leave the archive, and each is named once.
        if (name[0] == '/' || name.find("..") != std::string::npos || files.count(name) ||
            size > packed.size() - size_end - 1)
            return false;
        files[name] = packed.substr(size_end + 1, static_cast<size_t>(size));
        at = size_end + 1 + static_cast<size_t>(size);
    }
    return true;
}

std::string SkirmishAI::Info(const std::string& key) const
{
    for (const auto& e : info)
        if (e.first == key)
            return e.second;
    return std::string();
}

// The pointer leads into maps, so it holds only as long as that vector isn't changed or sorted.
const Map* Content::FindMap(const std::string& name) const
{
    for (const auto& m : maps)
        if (m.name == name)
            return &m;
    return nullptr;
}

const Game* Content::FindGameByArchive(const std::string& archive) const
{
    for (const auto& g : games)
        if (g.archive == archive)
            return &g;
    return nullptr;
}

// The index refers to the order by name that LoadContent leaves behind; -1 means no such game.
int Content::FindGame(const std::string& name) const
{
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Lists the archive and then its dependencies depth first, each once. If A needs B and C, and B
// needs C, the chain is A, B, C.
std::vector<std::string> Content::ArchiveChain(const std::string& archive) const
{
    std::vector<std::string> chain;
    std::function<void(const std::string&)> add = [&](const std::string& name) {
        if (std::find(chain.begin(), chain.end(), name) != chain.end())
            return;
        // The name goes in before its dependencies are followed, which ends the recursion when
        // archives depend on each other in a circle. Names without an archive stay in the chain
        // too.
        chain.push_back(name);
        const auto it = archives.find(name);
        if (it != archives.end())
            for (const auto& dep : it->second.depends)
                add(dep);
    };
    add(archive);
    return chain;
}

// Combines the checksums along the chain, so a change in a dependency changes the result for
// whatever uses it. Missing archives are skipped.
uint32_t Content::ChainChecksum(const std::string& archive) const
{
    uint32_t crc = 0;
    for (const auto& name : ArchiveChain(archive)) {
        const auto it = archives.find(name);
        if (it == archives.end())
            continue;
        const uint32_t part = it->second.checksum;
        // The bytes are laid out lowest first by shifting, so the result doesn't depend on the
        // machine's byte order: 0x11223344 goes in as 44, 33, 22, 11.
        const unsigned char bytes[4] = {static_cast<unsigned char>(part), static_cast<unsigned char>(part >> 8),
                                        static_cast<unsigned char>(part >> 16), static_cast<unsigned char>(part >> 24)};
        crc = Crc32(bytes, 4, crc);
    }
    return crc;
}

namespace {

// The archives of one kind's folder: the install's "base", "maps" and "games", the
// writable folder's "maps" and "mods". Folders, and files of the one-file form.
void LoadArchives(Content& c, const std::string& folder, const std::string& kind)
{
    for (const auto& name : ListDir(folder)) {
        if (!IsDir(folder + name) && !HasExtension(name, kPackedArchiveExtension))
            continue;
        // The first archive of a name wins. LoadContent reads the content folder before the
        // writable one, so a writable archive can't replace one already registered.
        if (c.archives.count(name))
            continue;
        Archive a;
        if (!ReadArchive(folder, name, a)) {
            c.problems.push_back("cannot read archive " + name);
            continue;
        }
        std::string text;
        if (kind != "base") {
            const std::string info = kind == "maps" ? "mapinfo.txt" : "modinfo.txt";
            if (!a.Read(info, text)) {
                c.problems.push_back("archive " + name + " has no " + info);
                continue;
            }
            if (kind == "maps")
                ReadMap(c, a, ParseIni(text));
            else
                ReadGame(c, a, ParseIni(text));
        }
        // Stored only now because ReadMap and ReadGame fill in a.depends, and the map keeps a
        // copy.
        c.archives[name] = a;
    }
}

}  // namespace

// Loads what it can and collects the rest in problems instead of failing, so the result is never
// null. Dependencies and checksums wait until all folders are read, because an archive may depend
// on one from a later folder.
std::unique_ptr<Content> LoadContent(const std::string& folderIn, const std::string& writableIn)
{
    auto c = std::make_unique<Content>();
    c->folder = WithTrailingSlash(folderIn);

    std::string text;
    if (ReadWholeFile(c->folder + "engine.txt", text)) {
        for (const auto& s : ParseIni(text))
            if (s.name == "engine")
                c->engineVersion = s.Get("version");
    } else {
        c->problems.push_back("no engine.txt in content folder " + c->folder);
    }

    for (const char* kind : {"base", "maps", "games"})
        LoadArchives(*c, c->folder + kind + "/", kind);
    const std::string writable = WithTrailingSlash(writableIn);
    // An empty writable path stays empty in WithTrailingSlash and means there is no such folder;
    // one equal to the content folder is not read twice.
    if (!writable.empty() && writable != c->folder) {
        LoadArchives(*c, writable + "maps/", "maps");
        LoadArchives(*c, writable + "mods/", "games");
    }

    for (const auto& a : c->archives)
        for (const auto& dep : a.second.depends)
            if (!c->archives.count(dep))
                c->problems.push_back("archive " + a.first + " depends on missing archive " + dep);

    std::sort(c->maps.begin(), c->maps.end(), [](const Map& a, const Map& b) { return a.name < b.name; });
    std::sort(c->games.begin(), c->games.end(), [](const Game& a, const Game& b) { return a.name < b.name; });
    for (auto& m : c->maps)
        m.checksum = c->ChainChecksum(m.archive);
    for (auto& g : c->games)
        g.checksum = c->ChainChecksum(g.archive);
    return c;
}

}  // namespace standin
