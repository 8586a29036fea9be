#ifndef VX_TESTS_CONTENT_TARNELCORVANETEST_H
#define VX_TESTS_CONTENT_TARNELCORVANETEST_H

// The fixture of the content-access suites: a settings store and a TarnelCorvane of the
// test's own, the stand-in writing below the test's folder (so the cache folder lies
// there too), and content folders of the test's own where a case needs odd content.

#include "content/tarnelcorvane.h"
#include "core/engine/test_environment.h"
#include "core/platform.h"
#include "core/workerthread.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/textfile.h>

#include <memory>
#include <string>
#include <vector>

#include "corvanelibtest.h"

// Reaches what the tests need of the object's inside: its worker.
class TarnelCorvaneTestAccess
{
public:
    static WorkerThread& Worker(TarnelCorvane& content) { return content.m_worker; }
    static void ForgetImages(TarnelCorvane& content) { content.m_images_cache.Clear(); }
};

// The stand-in's maps and games, in the library's order.
inline const std::vector<wxString> kStandinMaps = {"Cinder Reach v2", "Glasswater Basin 1.3", "Hollow Spire v1",
                                                   "Korrigan Steppe", "Saltmarsh Crossing"};
inline const std::vector<wxString> kStandinGames = {"Iron Tide 1.4", "Veldt Wars 3.1"};

inline std::vector<wxString> Strings(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

// A toolkit assertion (a read past an array, an image call on no image) fails the test
// that made it, on whichever thread.
inline void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                                const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond << " in " << func << " (" << file << ":" << line << "): " << msg;
}

class TarnelCorvaneTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        m_previousAssertHandler = wxSetAssertHandler(FailOnToolkitAssert);
        SettingsTest::SetUp();
        m_env.emplace();
        m_env->Set("CORVANE_WRITABLE_DIR", m_root + "/writable");
        m_env->Unset("CORVANE_CONTENT_DIR");
        calls.Attach(kFull);
        store = Open();
        content = std::make_unique<TarnelCorvane>(store.get());
    }

    void TearDown() override
    {
        content.reset();
        corvanelib().Unload();
        m_env.reset();
        SettingsTest::TearDown();
        wxSetAssertHandler(m_previousAssertHandler);
    }

    void Load(const wxString& path = kFull) { ASSERT_TRUE(content->LoadCorvaneLib(path)) << path; }

    // The library's own checksum of the map at an index, asked of the library directly.
    wxString LibraryMapChecksum(int index)
    {
        auto checksum = calls.Export<unsigned (*)(int)>(kFull, "GetMapChecksum");
        return checksum ? wxString::Format("%u", checksum(index)) : wxString();
    }
    wxString LibraryModChecksum(int index)
    {
        auto checksum = calls.Export<unsigned (*)(int)>(kFull, "GetPrimaryModChecksum");
        return checksum ? wxString::Format("%u", checksum(index)) : wxString();
    }

    // A copy of the stand-in's content with further map archives (folder name, the text
    // of their mapinfo.txt), served from the next load on.
    void UseContent(const std::vector<std::pair<wxString, std::string>>& extraMaps)
    {
        std::vector<std::pair<wxString, std::string>> files;
        for (const auto& [archive, mapinfo] : extraMaps)
            files.push_back({"maps/" + archive + "/mapinfo.txt", mapinfo});
        UseContentFiles(files);
    }

    // A copy of the stand-in's content with further files (path inside the content
    // folder, bytes), served from the next load on.
    void UseContentFiles(const std::vector<std::pair<wxString, std::string>>& files)
    {
        const wxString folder = m_root + "/content";
        ASSERT_TRUE(CopyDirectory(wxString::FromUTF8(CORVANE_STANDIN_CONTENT), folder, true));
        for (const auto& [path, bytes] : files) {
            const wxFileName name(folder + "/" + path);
            ASSERT_TRUE(wxFileName::Mkdir(name.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
            WriteBytes(name.GetFullPath(), bytes);
        }
        m_env->Set("CORVANE_CONTENT_DIR", folder);
    }

    // The program's start-up registers it; the tests of pictures do it themselves.
    static void UsePng()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    // A map's picture file in the cache folder.
    wxString ImageFile(const wxString& map, const char* suffix)
    {
        return content->GetCacheFilePath(map, false, suffix);
    }

    // The bytes of a picture in a format the toolkit writes.
    static std::string PictureBytes(const wxImage& image, wxBitmapType type)
    {
        wxMemoryOutputStream out;
        EXPECT_TRUE(image.SaveFile(out, type));
        std::string bytes(out.GetSize(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }

    // The files of the cache folder, by name.
    std::vector<wxString> CacheFiles()
    {
        std::vector<wxString> names;
        wxDir dir(store->GetCachePath());
        wxString name;
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<wxString> FileLines(const wxString& path)
    {
        std::vector<wxString> lines;
        wxTextFile file;
        if (file.Open(path))
            for (size_t i = 0; i < file.GetLineCount(); ++i)
                lines.push_back(file.GetLine(i));
        return lines;
    }

    static std::string FileBytes(const wxString& path)
    {
        wxFFile file(path, "rb");
        std::string bytes;
        if (file.IsOpened()) {
            bytes.resize(static_cast<size_t>(file.Length()));
            bytes.resize(file.Read(bytes.data(), bytes.size()));
        }
        return bytes;
    }

    static void WriteBytes(const wxString& path, const std::string& bytes)
    {
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.IsOpened()) << path;
        ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
    }

    StandinCalls calls;
    LogCapture log;
    std::unique_ptr<Settings> store;
    std::unique_ptr<TarnelCorvane> content;
    std::optional<EnvironmentGuard> m_env;
    wxAssertHandler_t m_previousAssertHandler = nullptr;
};

#endif
