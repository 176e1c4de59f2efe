// pack-sheet: packs the PNG pictures of one or more folders into one sprite sheet (a PNG
// next to the property list) and writes the frame list the engine's frame cache reads.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/Commands.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// Transparent gap between neighbouring frames and the width of the copied edge ring
// around each frame (so that linear filtering never reads a neighbour).
constexpr int kGap = 2;
constexpr int kExtrude = 1;
constexpr int kMaxSide = 4096;

struct Picture {
    std::string name;
    SDL_Surface* surface = nullptr;  // RGBA32
    int x = 0;
    int y = 0;
};

int cellW(const Picture& p) { return p.surface->w + 2 * kExtrude + kGap; }
int cellH(const Picture& p) { return p.surface->h + 2 * kExtrude + kGap; }

// Shelf packing of pictures already sorted tallest first; returns the used height or -1
// when a picture is wider than the sheet.
int shelfPack(std::vector<Picture>& pics, int width) {
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (Picture& p : pics) {
        const int w = cellW(p);
        if (w > width) {
            return -1;
        }
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        p.x = x + kExtrude;
        p.y = y + kExtrude;
        x += w;
        shelf = std::max(shelf, cellH(p));
    }
    return y + shelf;
}

Uint32* pixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
}

// Copies the picture into the sheet at its place and repeats its outermost pixels into
// the ring around it.
void blitExtruded(SDL_Surface* sheet, const Picture& p) {
    SDL_Surface* src = p.surface;
    for (int y = -kExtrude; y < src->h + kExtrude; ++y) {
        const int sy = std::clamp(y, 0, src->h - 1);
        for (int x = -kExtrude; x < src->w + kExtrude; ++x) {
            const int sx = std::clamp(x, 0, src->w - 1);
            *pixelAt(sheet, p.x + x, p.y + y) = *pixelAt(src, sx, sy);
        }
    }
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool writePlist(const fs::path& path, const std::vector<Picture>& pics, const std::string& texture,
                int width, int height) {
    std::vector<const Picture*> sorted;
    for (const Picture& p : pics) {
        sorted.push_back(&p);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Picture* a, const Picture* b) { return a->name < b->name; });

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (const Picture* p : sorted) {
        const int w = p->surface->w;
        const int h = p->surface->h;
        out += "\t\t<key>" + xmlEscape(p->name) + "</key>\n\t\t<dict>\n";
        out += "\t\t\t<key>frame</key>\n\t\t\t<string>{{" + std::to_string(p->x) + "," +
               std::to_string(p->y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
               "}}</string>\n";
        out += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n";
        out += "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n";
        out += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" + std::to_string(w) + "," +
               std::to_string(h) + "}</string>\n";
        out += "\t\t</dict>\n";
    }
    out += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n";
    out += "\t\t<key>format</key>\n\t\t<integer>2</integer>\n";
    out += "\t\t<key>size</key>\n\t\t<string>{" + std::to_string(width) + "," +
           std::to_string(height) + "}</string>\n";
    out += "\t\t<key>textureFileName</key>\n\t\t<string>" + xmlEscape(texture) + "</string>\n";
    out += "\t</dict>\n</dict>\n</plist>\n";

    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << out;
    return static_cast<bool>(f);
}

void freeAll(std::vector<Picture>& pics) {
    for (Picture& p : pics) {
        SDL_FreeSurface(p.surface);
        p.surface = nullptr;
    }
}

int pack(const Args& args) {
    const fs::path plistPath = args[0];
    const fs::path pngPath = fs::path(plistPath).replace_extension(".png");

    std::vector<Picture> pics;
    std::map<std::string, std::string> seen;  // frame name -> folder it came from
    for (size_t i = 1; i < args.size(); ++i) {
        std::error_code ec;
        if (!fs::is_directory(args[i], ec)) {
            std::fprintf(stderr, "pack-sheet: %s is not a folder\n", args[i].c_str());
            freeAll(pics);
            return 1;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(args[i], ec)) {
            if (e.is_regular_file() && e.path().extension() == ".png") {
                files.push_back(e.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string name = file.filename().string();
            if (seen.count(name) != 0) {
                std::fprintf(stderr, "pack-sheet: %s is in both %s and %s\n", name.c_str(),
                             seen[name].c_str(), args[i].c_str());
                freeAll(pics);
                return 1;
            }
            SDL_Surface* loaded = IMG_Load(file.string().c_str());
            SDL_Surface* rgba = loaded != nullptr
                                    ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)
                                    : nullptr;
            SDL_FreeSurface(loaded);
            if (rgba == nullptr || rgba->w <= 0 || rgba->h <= 0) {
                std::fprintf(stderr, "pack-sheet: cannot read %s: %s\n", file.string().c_str(),
                             IMG_GetError());
                SDL_FreeSurface(rgba);
                freeAll(pics);
                return 1;
            }
            seen[name] = args[i];
            pics.push_back(Picture{name, rgba});
        }
    }
    if (pics.empty()) {
        std::fprintf(stderr, "pack-sheet: no PNG pictures found\n");
        return 1;
    }

    // Tallest first, then widest, then by name, so the layout depends on the pictures only.
    std::sort(pics.begin(), pics.end(), [](const Picture& a, const Picture& b) {
        if (a.surface->h != b.surface->h) return a.surface->h > b.surface->h;
        if (a.surface->w != b.surface->w) return a.surface->w > b.surface->w;
        return a.name < b.name;
    });

    // Try power-of-two widths and keep the one giving the smallest power-of-two sheet.
    int bestW = 0;
    int bestH = 0;
    long bestArea = -1;
    for (int width = 64; width <= kMaxSide; width *= 2) {
        const int used = shelfPack(pics, width);
        if (used < 0) {
            continue;
        }
        int height = 64;
        while (height < used) {
            height *= 2;
        }
        const long area = static_cast<long>(width) * height;
        if (height <= kMaxSide &&
            (bestArea < 0 || area < bestArea ||
             (area == bestArea && std::abs(width - height) < std::abs(bestW - bestH)))) {
            bestArea = area;
            bestW = width;
            bestH = height;
        }
    }
    if (bestArea < 0) {
        std::fprintf(stderr, "pack-sheet: pictures do not fit a %dx%d sheet\n", kMaxSide, kMaxSide);
        freeAll(pics);
        return 1;
    }
    shelfPack(pics, bestW);

    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, bestW, bestH, 32, SDL_PIXELFORMAT_RGBA32);
    if (sheet == nullptr) {
        std::fprintf(stderr, "pack-sheet: %s\n", SDL_GetError());
        freeAll(pics);
        return 1;
    }
    SDL_memset(sheet->pixels, 0, static_cast<size_t>(sheet->pitch) * sheet->h);
    for (const Picture& p : pics) {
        blitExtruded(sheet, p);
    }

    int rc = 0;
    if (IMG_SavePNG(sheet, pngPath.string().c_str()) != 0) {
        std::fprintf(stderr, "pack-sheet: cannot write %s: %s\n", pngPath.string().c_str(),
                     IMG_GetError());
        rc = 1;
    } else if (!writePlist(plistPath, pics, pngPath.filename().string(), bestW, bestH)) {
        std::fprintf(stderr, "pack-sheet: cannot write %s\n", plistPath.string().c_str());
        rc = 1;
    } else {
        std::printf("pack-sheet: %zu frames in %dx%d -> %s\n", pics.size(), bestW, bestH,
                    plistPath.string().c_str());
    }
    SDL_FreeSurface(sheet);
    freeAll(pics);
    return rc;
}

}  // namespace

int runPackSheet(const Args& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: cellwright-tools pack-sheet OUT.plist IN_DIR...\n");
        return 2;
    }
    if (IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "pack-sheet: %s\n", IMG_GetError());
        return 1;
    }
    const int rc = pack(args);
    IMG_Quit();
    return rc;
}

}  // namespace tools
