// The stand-in content library's readers of outside text: the data-only Lua parser that
// reads game and map description files, and the engine settings file ("Name=Value" lines).
// The first byte chooses which; the rest is the text.
//
// Lua: every table of what was read is walked, each value read as every type.
// Settings: a file read and written back once reads back as what it wrote.
#include "standin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace standin;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "stand-in check failed: %s\n", what);
    std::abort();
}

volatile size_t g_sink;

void ReadValue(LuaTables& lua, const std::string* key, int index)
{
    double number = 0;
    bool flag = false;
    std::string text;
    lua.GetNumber(key, index, number);
    lua.GetBool(key, index, flag);
    lua.GetString(key, index, text);
    g_sink += text.size() + (flag ? 1 : 0);
    if (!lua.KeyExists(key, index))
        Fail("a listed key that does not exist");
}

void Walk(LuaTables& lua, int depth)
{
    if (depth > 64)
        return;
    for (int i = 0; i < lua.StrKeyListCount(); ++i) {
        const std::string key = lua.StrKeyListEntry(i);
        ReadValue(lua, &key, 0);
        if (lua.KeyType(&key, 0) == LuaTables::Table) {
            if (!lua.SubTable(&key, 0))
                Fail("a table key that opens no table");
            Walk(lua, depth + 1);
            lua.PopTable();
        }
    }
    for (int i = 0; i < lua.IntKeyListCount(); ++i) {
        const int key = lua.IntKeyListEntry(i);
        ReadValue(lua, nullptr, key);
        if (lua.KeyType(nullptr, key) == LuaTables::Table) {
            if (!lua.SubTable(nullptr, key))
                Fail("a table key that opens no table");
            Walk(lua, depth + 1);
            lua.PopTable();
        }
    }
}

void CheckLua(const std::string& source)
{
    LuaTables lua;
    lua.OpenSource(source, "fuzz.lua");
    if (!lua.Execute()) {
        if (lua.ErrorLog().empty())
            Fail("a failed reading without an error");
        return;
    }
    if (!lua.RootTable())
        Fail("a reading without a root table");
    Walk(lua, 0);
    lua.RootTableExpr("a.b[1]");
    lua.Close();
}

std::string FileText(const std::string& path)
{
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void CheckSettings(const std::string& text)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/vx-fuzz-standin-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        return std::string(pattern);
    }();
    const std::string path = folder + "/tarnelsettings.cfg";
    WriteFile(path, text);

    // A change writes the whole file: once written, reading and writing keeps it as it is.
    EngineConfig first;
    first.SetFile(path);
    std::string value;
    first.Get("XResolution", value);
    first.Set("FuzzKey", "1");
    const std::string written = FileText(path);

    EngineConfig second;
    second.SetFile(path);
    if (!second.Get("FuzzKey", value) || value != "1")
        Fail("a value set does not read back");
    second.Set("FuzzKey", "1");
    if (FileText(path) != written)
        Fail("a file written back changes when read and written again");
    unlink(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        CheckSettings(text);
    else
        CheckLua(text);
    return 0;
}
