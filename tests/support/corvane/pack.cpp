// Builds a one-file archive of the stand-in from an archive folder:
//   vx_corvane_pack <archive folder> <archive file> [<KiB of texture data>]
// Texture data ("textures/detail.dat", bytes that follow from the archive's name) gives
// an archive the size of a real one, so that its download takes a while. The file is
// written beside its place and renamed over it once whole.
#include "standin.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: vx_corvane_pack <archive folder> <archive file> [<KiB of texture data>]\n");
        return 2;
    }
    std::string packed;
    if (!standin::PackArchive(argv[1], packed)) {
        std::fprintf(stderr, "vx_corvane_pack: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string target = argv[2];
    if (argc == 4) {
        const unsigned long size = std::strtoul(argv[3], nullptr, 10) * 1024;
        const std::string name = target.substr(target.rfind('/') + 1);
        uint32_t state = standin::Crc32(name.data(), name.size());
        std::string texture(size, '\0');
        for (char& byte : texture) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<char>(state >> 24);
        }
        packed += "textures/detail.dat\n" + std::to_string(texture.size()) + "\n" + texture;
    }
    const std::string part = target + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
        if (!out) {
            std::fprintf(stderr, "vx_corvane_pack: cannot write %s\n", part.c_str());
            return 1;
        }
    }
    if (std::rename(part.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "vx_corvane_pack: cannot write %s\n", target.c_str());
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
