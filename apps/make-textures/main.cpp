// Writes the pictures laid over the game's surfaces (road markings, the start line, the parking
// bay's lines, grass, windows) as PNG files into a folder, content/images/ by default.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/view/surface_pictures.h"

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : HARVELWIND_IMAGES_DIR;
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind('-', 0) == 0)) {
        std::fprintf(stderr, "usage: make_textures [FOLDER]\n");
        return 2;
    }
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    for (const hw::view::SurfacePicture& picture : hw::view::surface_pictures()) {
        const std::vector<std::uint8_t> bytes = hw::view::encode_png(picture);
        const std::filesystem::path path = folder / picture.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty() || !out) {
            std::fprintf(stderr, "make_textures: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("wrote %s (%d x %d)\n", path.string().c_str(), picture.width, picture.height);
    }
    return 0;
}
