// Internal model of the stand-in content library: a small engine install read
// from a content folder (maps, games, base archives, replays, engine settings).
#ifndef VX_STANDIN_STANDIN_H
#define VX_STANDIN_STANDIN_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// One "[section]" of a content description file with its keys in file order.
struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;

    std::string Get(const std::string& key, const std::string& def = std::string()) const;
    std::vector<std::string> GetAll(const std::string& key) const;
    bool Has(const std::string& key) const;
};

// Parses "[section]" / "key = value" text; "#" starts a comment. Sections may repeat.
std::vector<IniSection> ParseIni(const std::string& text);

std::vector<std::string> SplitList(const std::string& text, char sep);
std::string Trim(const std::string& text);
std::string ToUpper(const std::string& text);
uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);
bool ReadWholeFile(const std::string& path, std::string& out);
bool GlobMatch(const std::string& pattern, const std::string& text);

// Numbers in content files, engine settings and Lua tables are written with a "."
// whatever the locale of the program that loaded the library. ParseNumber skips
// leading blanks, takes a sign and "0x" hexadecimal, and reports where it stopped.
bool ParseNumber(const char* begin, const char* end, double& value, const char** stop = nullptr);
bool ParseNumber(const char* begin, const char* end, float& value, const char** stop = nullptr);
// The number as printf's "%.<precision>g" writes it in the "C" locale.
std::string FormatNumber(double value, int precision);

struct OptionItem {
    std::string key, name, desc;
};

struct Option {
    std::string key, name, desc, section, style;
    int type = 0;
    int boolDef = 0;
    float numberDef = 0, numberMin = 0, numberMax = 0, numberStep = 0;
    std::string stringDef;
    int stringMaxLen = 0;
    std::string listDef;
    std::vector<OptionItem> items;
};

// An archive is a folder ("name.sdd") inside maps/, games/ or base/, or one file
// ("name.sdp") holding such a folder's files (see PackArchive). Both have the same
// checksum for the same files.
struct Archive {
    std::string name;
    std::string folder;                 // absolute path of the archive folder, or of its one file
    std::vector<std::string> depends;   // archive names
    std::vector<std::string> files;     // relative paths, sorted
    uint32_t checksum = 0;              // over its own files
    std::map<std::string, std::string> packed;   // the files of a one-file archive

    // One of its files, by its relative path.
    bool Read(const std::string& rel, std::string& data) const;
};

// The one-file form: "STANDIN-ARCHIVE 1\n", then per file, in path order, its relative
// path and its size in bytes on a line each, and its bytes.
extern const char* const kPackedArchiveExtension;   // ".sdp"
// The one file of the archive folder's files; false when one cannot be read.
bool PackArchive(const std::string& folder, std::string& packed);
// The files of a one-file archive, by relative path; false for a malformed one.
bool UnpackArchive(const std::string& packed, std::map<std::string, std::string>& files);

struct Map {
    std::string name, archive, description, author;
    int tidal = 0, gravity = 0, extractorRadius = 0, minWind = 0, maxWind = 0;
    float maxMetal = 0;
    int sizeX = 8, sizeY = 8;           // in squares of 512 elmos
    std::vector<std::pair<int, int>> positions;
    uint32_t seed = 1;
    std::string style, palette;
    float waterLevel = 0.2f;
    std::vector<Option> options;
    uint32_t checksum = 0;
};

struct Side {
    std::string name;
    int red = 128, green = 128, blue = 128;
};

struct SkirmishAI {
    std::vector<std::pair<std::string, std::string>> info;  // key, value
    std::string library;                                    // VFS path of its bot library
    std::vector<Option> options;
    std::string Info(const std::string& key) const;
};

struct LuaAI {
    std::string name, desc;
};

struct Game {
    std::string name, shortName, version, mutator, game, shortGame, description;
    std::string archive;
    std::vector<Side> sides;
    std::vector<std::pair<std::string, std::string>> units;  // short name, full name
    std::vector<Option> options;
    std::vector<SkirmishAI> skirmishAIs;
    std::vector<LuaAI> luaAIs;
    std::vector<std::string> validMaps;
    uint32_t checksum = 0;
};

struct Content {
    std::string folder;   // with trailing "/"
    std::string engineVersion;
    std::map<std::string, Archive> archives;
    std::vector<Map> maps;      // sorted by name
    std::vector<Game> games;    // sorted by name
    std::vector<std::string> problems;

    const Map* FindMap(const std::string& name) const;
    const Game* FindGameByArchive(const std::string& archive) const;
    int FindGame(const std::string& name) const;
    // The archive and all it depends on, depth first, each once.
    std::vector<std::string> ArchiveChain(const std::string& archive) const;
    uint32_t ChainChecksum(const std::string& archive) const;
};

// Reads the content folder, then the writable folder's maps/ and mods/ (where downloaded
// maps and games go) when one is given and differs; problems found on the way go to
// Content::problems. An archive of the writable folder never hides an installed one.
std::unique_ptr<Content> LoadContent(const std::string& folder, const std::string& writable = std::string());

// Procedural pictures, all deterministic in the map's seed.
struct Terrain {
    int width = 0, height = 0;          // height map size
    std::vector<uint16_t> heights;
    int metalWidth = 0, metalHeight = 0;
    std::vector<uint8_t> metal;
};
std::shared_ptr<const Terrain> MakeTerrain(const Map& map);
void RenderMinimap(const Map& map, const Terrain& terrain, std::vector<uint16_t>& pixels);
std::string MakeSidePicture(const Side& side);   // a 16 x 16 BMP file

// Engine settings kept in a "Name=Value" text file.
class EngineConfig {
public:
    void SetFile(const std::string& path);
    const std::string& File() const { return m_file; }
    bool Get(const std::string& name, std::string& value);
    void Set(const std::string& name, const std::string& value);
    void Forget();   // drops what was read, so the file is read again

private:
    void EnsureRead();
    void Write();

    std::string m_file;
    bool m_read = false;
    std::map<std::string, std::string> m_values;
};

// Data-only Lua tables: the parser behind the "lp" exports.
class LuaTables {
public:
    // Lua's own type codes; a missing key is -1.
    enum Type { Missing = -1, Nil = 0, Boolean = 1, Number = 3, String = 4, Table = 5 };

    bool OpenSource(const std::string& source, const std::string& name);
    void SetError(const std::string& error) { m_error = error; }
    bool Execute();
    const std::string& ErrorLog() const { return m_error; }
    void Close();

    // building
    void AddTable(const std::string* strKey, int intKey);
    void EndTable();
    void AddValue(const std::string* strKey, int intKey, Type type, const std::string& text, double number);

    // walking
    bool RootTable();
    bool RootTableExpr(const std::string& expr);
    bool SubTable(const std::string* strKey, int intKey);
    bool SubTableExpr(const std::string& expr);
    void PopTable();
    bool KeyExists(const std::string* strKey, int intKey) const;
    int KeyType(const std::string* strKey, int intKey) const;
    int IntKeyListCount() const;
    int IntKeyListEntry(int index) const;
    int StrKeyListCount() const;
    std::string StrKeyListEntry(int index) const;
    bool GetNumber(const std::string* strKey, int intKey, double& out) const;
    bool GetBool(const std::string* strKey, int intKey, bool& out) const;
    bool GetString(const std::string* strKey, int intKey, std::string& out) const;

    struct Value;
    struct TableData;

private:
    const Value* Find(const std::string* strKey, int intKey) const;
    const TableData* Walk(const TableData* from, const std::string& expr) const;

    std::string m_source, m_sourceName, m_error;
    std::shared_ptr<TableData> m_root;
    std::vector<std::shared_ptr<TableData>> m_built;   // tables under construction
    std::shared_ptr<TableData> m_input;                // finished built tables
    std::vector<const TableData*> m_stack;
};

}  // namespace standin

#endif
