// The three pictures of a map (minimap, metal map, height map), full and fitted into a
// box, with their PNG files in the content cache folder and their two memory caches.
// The user-interface thread and the worker call these at the same time; no lock is held
// across the steps, so two threads missing one picture both fetch it and both keep it.

#include "content/tarnelcorvane.h"

#include "content/tarnelcorvanelib.h"
#include "content/tarnelcorvanetrace.h"
#include "core/checks.h"
#include "core/safefile.h"
#include "ui/makefit.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>

namespace {

// Boxes up to this size in both sides give thumbnails, which are kept.
const int kThumbnailBox = 100;

// Stands in for a picture that neither the file nor the library has.
wxImage Placeholder()
{
    return wxImage(1, 1, true);
}

wxString SizeText(const wxString& mapname, int width, int height)
{
    return mapname + wxString::Format(" size: %dx%d", width, height);
}

// The image rescaled to the fitted size; a side that an extreme proportion rounds to 0
// is one pixel.
wxImage Rescaled(const wxImage& image, const wxSize& fit)
{
    return image.Scale(std::max(fit.GetWidth(), 1), std::max(fit.GetHeight(), 1), wxIMAGE_QUALITY_NORMAL);
}

bool BigEnoughToFit(const wxImage& image)
{
    return image.GetWidth() >= 2 && image.GetHeight() >= 2;
}

// Written whole under a name of this writer's own and renamed over the old file, so a
// reader never sees half a picture, whoever else writes it at the same time.
void SavePng(const wxImage& image, const wxString& path)
{
    wxMemoryOutputStream png;
    if (!image.SaveFile(png, wxBITMAP_TYPE_PNG)) {
        wxLogMessage("Could not make the cache image %s", path);
        return;
    }
    const wxStreamBuffer* buffer = png.GetOutputStreamBuffer();
    wxString error;
    if (!ReplaceFile(path, buffer->GetBufferStart(), png.GetSize(), error))
        wxLogMessage("Could not write the cache image %s: %s", path, error);
}

} // namespace

wxImage TarnelCorvane::GetCachedImage(const wxString& mapname, const wxString& suffix, ImageLoader loader)
{
    const wxString key = mapname + suffix;
    wxImage image;
    if (m_images_cache.TryGet(key, image))
        return image;

    const unsigned generation = ListsGeneration();
    // No file for a map that cannot name one (no cache folder).
    const wxString path = GetCacheFilePath(mapname, false, suffix);
    bool have = false;
    // A file not made yet is no fault: the library makes it below.
    if (!path.empty() && wxFileName::FileExists(path)) {
        try {
            bool loaded;
            {
                // A damaged file is an expected miss, not a message for the user.
                wxLogNull quiet;
                loaded = image.LoadFile(path, wxBITMAP_TYPE_PNG);
            }
            ASSERT_EXCEPTION(loaded && image.IsOk(), "Failed to load cache image");
            have = true;
        } catch (...) {
        }
    }
    if (!have) {
        try {
            image = (corvanelib().*loader)(mapname);
            if (image.IsOk()) {
                have = true;
                if (!path.empty())
                    SavePng(image, path);
            }
        } catch (...) {
        }
    }
    if (!have)
        image = Placeholder();

    // A picture fetched for the lists before a rebuild is not kept after it.
    KeepIfCurrent(m_images_cache, key, image, generation);
    return image;
}

wxImage TarnelCorvane::GetScaledImage(const wxString& mapname, ImageGetter getter, int width, int height)
{
    if (width <= 0 || height <= 0)
        return wxImage();
    wxImage image = (this->*getter)(mapname);
    if (BigEnoughToFit(image))
        image = Rescaled(image, MakeFit(image.GetSize(), wxSize(width, height)));
    return image;
}

wxImage TarnelCorvane::GetMinimap(const wxString& mapname)
{
    CorvaneTrace("GetMinimap", mapname);
    return GetCachedImage(mapname, ".minimap.png", &TarnelCorvaneLib::GetMinimap);
}

wxImage TarnelCorvane::GetMetalmap(const wxString& mapname)
{
    CorvaneTrace("GetMetalmap", mapname);
    return GetCachedImage(mapname, ".metalmap.png", &TarnelCorvaneLib::GetMetalmap);
}

wxImage TarnelCorvane::GetHeightmap(const wxString& mapname)
{
    CorvaneTrace("GetHeightmap", mapname);
    return GetCachedImage(mapname, ".heightmap.png", &TarnelCorvaneLib::GetHeightmap);
}

wxImage TarnelCorvane::GetMetalmap(const wxString& mapname, int width, int height)
{
    CorvaneTrace("GetMetalmap", SizeText(mapname, width, height));
    return GetScaledImage(mapname, static_cast<ImageGetter>(&TarnelCorvane::GetMetalmap), width, height);
}

wxImage TarnelCorvane::GetHeightmap(const wxString& mapname, int width, int height)
{
    CorvaneTrace("GetHeightmap", SizeText(mapname, width, height));
    return GetScaledImage(mapname, static_cast<ImageGetter>(&TarnelCorvane::GetHeightmap), width, height);
}

wxImage TarnelCorvane::GetMinimap(const wxString& mapname, int width, int height)
{
    CorvaneTrace("GetMinimap", SizeText(mapname, width, height));
    if (width <= 0 || height <= 0)
        return wxImage();
    const wxSize box(width, height);
    const bool thumbnail = width <= kThumbnailBox && height <= kThumbnailBox;

    wxImage image;
    if (thumbnail && m_scaled_minimaps_cache.TryGet(mapname, image)) {
        // Refitted from the kept thumbnail, not from the full minimap.
        const wxSize fit = MakeFit(image.GetSize(), box);
        if (fit != image.GetSize())
            image = Rescaled(image, fit);
        return image;
    }

    image = GetMinimap(mapname);
    if (!BigEnoughToFit(image))
        return image;
    // The library's minimap is square: the proportions are the map's.
    try {
        const MapInfo info = GetMapInfoCached(mapname);
        const wxSize fit = MakeFit(wxSize(info.width, info.height), box);
        // Damaged information with a side of 0 has no proportions to fit by.
        if (fit == wxSize(0, 0))
            return Placeholder();
        image = Rescaled(image, fit);
    } catch (...) {
        return Placeholder();
    }
    // The placeholder is never kept here: this cache lives as long as the program, and a
    // map without a picture now (library loading, map downloading) may have one later.
    if (thumbnail)
        m_scaled_minimaps_cache.Add(mapname, image);
    return image;
}
