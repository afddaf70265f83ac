// Writes the program's icons into a folder: make_icons res/icons
#include "IconArt.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        (void)std::fprintf(stderr, "usage: make_icons OUTPUT_DIR\n");
        return 2;
    }
    const std::string strDir = argv[1];
    for (const IconFile& file : MakeAllIcons()) {
        const std::string strPath = strDir + "/" + file.strName;
        std::ofstream out(strPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            (void)std::fprintf(stderr, "make_icons: cannot write %s\n", strPath.c_str());
            return 1;
        }
    }
    return 0;
}
