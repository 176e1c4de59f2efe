// pack-sheet: packs the PNG pictures of one or more folders into one sprite sheet (a PNG
// next to the property list) and writes the frame list the engine's frame cache reads.
#include <png.h>

#include <algorithm>
#include <cstdint>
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
// The ring lies outside the picture on all four sides, so it adds 2 * kExtrude to each dimension
// of a cell.
constexpr int kExtrude = 1;
// Limit for both sides of the sheet, in pixels.
constexpr int kMaxSide = 4096;

// RGBA pixels, one 32-bit word per pixel in memory order R, G, B, A, rows top to bottom.
struct Image {
    int w = 0;
    int h = 0;
    // Holds w * h words. Both forms of at() rely on this and do no bounds check of their own.
    std::vector<std::uint32_t> pixels;

    // The cast comes first so that the whole index is computed in size_t rather than int.
    std::uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * w + x];
    }
};

// Any PNG, converted to RGBA; false with the reason in `error`.
bool readPng(const fs::path& file, Image& image, std::string& error) {
    png_image png{};
    // libpng refuses the structure unless the version is set before the first call.
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, file.string().c_str()) == 0) {
        error = png.message;
        return false;
    }
    // Setting the format between the two read calls makes libpng convert whatever the file holds,
    // such as palette or grey, to four bytes a pixel.
    png.format = PNG_FORMAT_RGBA;
    image.w = static_cast<int>(png.width);
    image.h = static_cast<int>(png.height);
    // The size is known only after the header has been read, and the buffer must be full size
    // before libpng writes into it. The row stride of 0 passed below means rows packed without
    // padding.
    image.pixels.assign(static_cast<size_t>(image.w) * image.h, 0);
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

// Writes the pixels as they are in memory, with stride 0 for unpadded rows. On failure `error`
// receives libpng's message.
bool writePng(const fs::path& file, const Image& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.w);
    png.height = static_cast<png_uint_32>(image.h);
    png.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&png, file.string().c_str(), 0, image.pixels.data(), 0, nullptr) ==
        0) {
        error = png.message;
        return false;
    }
    return true;
}

// A picture with its place in the sheet. x and y are the top left corner of the picture itself,
// not of its ring, and each shelfPack call overwrites them.
struct Picture {
    std::string name;
    Image image;
    int x = 0;
    int y = 0;
};

// Space a picture takes in the sheet: its own size, the ring on both sides and one gap on the
// right or below. A 30x20 picture needs a cell of 34x24.
int cellW(const Picture& p) { return p.image.w + 2 * kExtrude + kGap; }
int cellH(const Picture& p) { return p.image.h + 2 * kExtrude + kGap; }

// Shelf packing of pictures already sorted tallest first; returns the used height or -1
// when a picture is wider than the sheet.
int shelfPack(std::vector<Picture>& pics, int width) {
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (Picture& p : pics) {
        const int w = cellW(p);
        // No shelf can hold this picture. Pictures placed earlier in this call have already been
        // moved, so positions mean nothing after -1.
        if (w > width) {
            return -1;
        }
        // The shelf is full, so the next one starts below it. With width 64 and two 30x20
        // pictures, the first cell ends at 34 and 34 + 34 exceeds 64, so the second picture goes
        // to (1, 25) and the used height is 48.
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        // Stepping in by the ring width leaves room for the ring on the left and top, so
        // blitExtruded stays inside the sheet even at its edges.
        p.x = x + kExtrude;
        p.y = y + kExtrude;
        x += w;
        // With the tallest picture first, the first one on a shelf sets its height. The maximum
        // keeps shelves from overlapping in any other order too.
        shelf = std::max(shelf, cellH(p));
    }
    return y + shelf;
}

// Copies the picture into the sheet at its place and repeats its outermost pixels into
// the ring around it.
void blitExtruded(Image& sheet, const Picture& p) {
    const Image& src = p.image;
    for (int y = -kExtrude; y < src.h + kExtrude; ++y) {
        // Clamping maps ring coordinates to the nearest edge pixel: for a picture 3 wide, x runs
        // from -1 to 3 and reads columns 0, 0, 1, 2, 2. It needs at least one pixel each way,
        // which pack() ensures by refusing empty pictures.
        const int sy = std::clamp(y, 0, src.h - 1);
        for (int x = -kExtrude; x < src.w + kExtrude; ++x) {
            const int sx = std::clamp(x, 0, src.w - 1);
            sheet.at(p.x + x, p.y + y) = src.at(sx, sy);
        }
    }
}

// Escapes text placed between tags; quotes stay as they are because the result never goes into an
// attribute. Working character by character keeps an ampersand that was just added from being
// escaped again.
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
    // Sorting pointers gives the file a stable order by name without copying pixels or disturbing
    // the packing order of `pics`.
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
        const int w = p->image.w;
        const int h = p->image.h;
        out += "\t\t<key>" + xmlEscape(p->name) + "</key>\n\t\t<dict>\n";
        // The rectangle covers the picture alone; ring and gap are left out, so the frame has
        // exactly the size of its source.
        out += "\t\t\t<key>frame</key>\n\t\t\t<string>{{" + std::to_string(p->x) + "," +
               std::to_string(p->y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
               "}}</string>\n";
        // Pictures are neither trimmed nor turned when packed, hence the zero offset, the false
        // flag and a source size equal to the frame size.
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

int pack(const Args& args) {
    const fs::path plistPath = args[0];
    const fs::path pngPath = fs::path(plistPath).replace_extension(".png");

    std::vector<Picture> pics;
    std::map<std::string, std::string> seen;  // frame name -> folder it came from
    for (size_t i = 1; i < args.size(); ++i) {
        std::error_code ec;
        if (!fs::is_directory(args[i], ec)) {
            std::fprintf(stderr, "pack-sheet: %s is not a folder\n", args[i].c_str());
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
                return 1;
            }
            Picture picture{name, {}};
            std::string error;
            if (!readPng(file, picture.image, error) || picture.image.w <= 0 ||
                picture.image.h <= 0) {
                std::fprintf(stderr, "pack-sheet: cannot read %s: %s\n", file.string().c_str(),
                             error.c_str());
                return 1;
            }
            seen[name] = args[i];
            pics.push_back(std::move(picture));
        }
    }
    if (pics.empty()) {
        std::fprintf(stderr, "pack-sheet: no PNG pictures found\n");
        return 1;
    }

    // Tallest first, then widest, then by name, so the layout depends on the pictures only.
    std::sort(pics.begin(), pics.end(), [](const Picture& a, const Picture& b) {
        if (a.image.h != b.image.h) return a.image.h > b.image.h;
        if (a.image.w != b.image.w) return a.image.w > b.image.w;
        return a.name < b.name;
    });

    // Try power-of-two widths and keep the one giving the smallest sheet, as high as its
    // shelves (rounded up to 4 rows): every pixel of it is decoded at each start.
    int bestW = 0;
    int bestH = 0;
    long bestArea = -1;
    for (int width = 64; width <= kMaxSide; width *= 2) {
        const int used = shelfPack(pics, width);
        if (used < 0) {
            continue;
        }
        const int height = (used + 3) / 4 * 4;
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
        return 1;
    }
    shelfPack(pics, bestW);

    Image sheet{bestW, bestH, std::vector<std::uint32_t>(static_cast<size_t>(bestW) * bestH, 0)};
    for (const Picture& p : pics) {
        blitExtruded(sheet, p);
    }

    int rc = 0;
    std::string error;
    if (!writePng(pngPath, sheet, error)) {
        std::fprintf(stderr, "pack-sheet: cannot write %s: %s\n", pngPath.string().c_str(),
                     error.c_str());
        rc = 1;
    } else if (!writePlist(plistPath, pics, pngPath.filename().string(), bestW, bestH)) {
        std::fprintf(stderr, "pack-sheet: cannot write %s\n", plistPath.string().c_str());
        rc = 1;
    } else {
        std::printf("pack-sheet: %zu frames in %dx%d -> %s\n", pics.size(), bestW, bestH,
                    plistPath.string().c_str());
    }
    return rc;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when packing fails and 0 on success. The first argument is the
// output list, and at least one folder must follow.
int runPackSheet(const Args& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: cellwright-tools pack-sheet OUT.plist IN_DIR...\n");
        return 2;
    }
    return pack(args);
}

}  // namespace tools
