/*
 * Replaces authored picture sources in a bundle's file list by the files made from them.
 * MakePictures groups the files of each atlas folder, turns other SVG files into PNG at once and
 * passes the rest through. MakeAtlas then handles one group at a time: it reads the settings and
 * pictures, lets Pack choose a size and positions, lets Compose draw the picture and describes the
 * sprites in JSON. Problems are collected in the shared ContentErrors, so one run can report many
 * of them.
 */
#include "pack/atlas_packer.h"

#include <fmt/format.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <climits>

#include "platform/render/texture.h"
#include "platform/util/error.h"

namespace stage::pack {
namespace {

// The closing slash counts: paths are searched and cut at BUNDLES.size(), which is 8.
constexpr std::string_view BUNDLES = "bundles/";
constexpr std::string_view ATLAS_FOLDER = ".atlas";
constexpr std::string_view SETTINGS = "atlas.json";
// The atlas's picture: asset names are unique in a bundle.
constexpr std::string_view TEXTURE_SUFFIX = "_tex";
// What a sprite's packed source size can hold.
constexpr int MAX_SPRITE_SIDE = 0xFFF;

// The position is that of the picture itself, inside its padding, not of the padded rectangle that
// was packed.
struct Picture {
    std::string file, name;
    Pixels pixels;
    Vec2i at{0, 0};  // from the top left of the atlas
};

struct AtlasSource {
    std::string folder;  // "bundles/UI/UIAtlas/Common.atlas"
    std::vector<std::string> files;
};

// Only the last extension goes: "a/icon.small.png" gives "icon.small". A name without a dot is
// kept whole, since substr takes npos as the rest.
std::string Stem(std::string_view file) {
    const size_t slash = file.find_last_of('/');
    const std::string_view name = file.substr(slash == std::string_view::npos ? 0 : slash + 1);
    return std::string(name.substr(0, name.find_last_of('.')));
}

// Only the text is lowered, so the ending must be passed in lower case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           std::ranges::equal(text.substr(text.size() - end.size()), end,
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The atlas folder that holds the file ("bundles/ui/Common.atlas"), or empty.
std::string AtlasFolderOf(std::string_view file) {
    // Tries each parent folder from the outside in, so "bundles/ui/Common.atlas/icons/ok.png"
    // first tests "bundles/ui" and then returns "bundles/ui/Common.atlas". A picture in a
    // subfolder thus belongs to the outermost atlas, and a file that itself ends in ".atlas" is no
    // folder.
    for (size_t slash = file.find('/', BUNDLES.size()); slash != std::string_view::npos;
         slash = file.find('/', slash + 1)) {
        if (file.substr(0, slash).ends_with(ATLAS_FOLDER)) return std::string(file.substr(0, slash));
    }
    return {};
}

Pixels ReadPicture(const Bytes& bytes, const std::string& file) {
    return DecodePicture(bytes, file, EndsWithIgnoringCase(file, ".svg") ? PictureType::Svg : PictureType::Png);
}

// The smallest sizes of powers of two, by area, into which every picture fits with its padding.
bool Pack(std::vector<Picture>& pictures, int padding, int maxSize, Vec2i& size) {
    // Doubling from 16 means that a maxSize between two powers acts as the lower one: 100 allows
    // sides of 16, 32 and 64.
    std::vector<Vec2i> candidates;
    for (int width = 16; width <= maxSize; width *= 2) {
        for (int height = 16; height <= maxSize; height *= 2) candidates.emplace_back(width, height);
    }
    // Among equal areas the one nearest to a square comes first: 64×64 before 32×128, both of 4096
    // pixels.
    std::ranges::sort(candidates, [](Vec2i a, Vec2i b) {
        const int64_t areaA = int64_t{a.x} * a.y, areaB = int64_t{b.x} * b.y;
        if (areaA != areaB) return areaA < areaB;
        return std::abs(a.x - a.y) < std::abs(b.x - b.y);
    });
    // The padded areas together are a lower bound that spares hopeless attempts. Ten pictures of
    // 30×30 with padding 2 need 10 × 32 × 32 = 10240 pixels, so 64×128 with 8192 is skipped and
    // 128×128 is the first one tried.
    int64_t needed = 0;
    for (const Picture& picture : pictures) {
        needed += int64_t{picture.pixels.size.x + padding} * (picture.pixels.size.y + padding);
    }
    for (const Vec2i& candidate : candidates) {
        if (int64_t{candidate.x} * candidate.y < needed) continue;
        // stb_rect_pack needs as many nodes as the target is wide to place rectangles at exact
        // widths.
        std::vector<stbrp_node> nodes(static_cast<size_t>(candidate.x));
        stbrp_context context;
        stbrp_init_target(&context, candidate.x, candidate.y, nodes.data(), static_cast<int>(nodes.size()));
        std::vector<stbrp_rect> rects(pictures.size());
        for (size_t index = 0; index < pictures.size(); ++index) {
            rects[index].id = static_cast<int>(index);
            rects[index].w = pictures[index].pixels.size.x + padding;
            rects[index].h = pictures[index].pixels.size.y + padding;
        }
        // The result is zero unless every rectangle found a place; the next candidate then starts
        // afresh. Positions and size are written only on success.
        if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) continue;
        for (const stbrp_rect& rect : rects) {
            // Half of the padding goes before the picture and the remainder after it. With padding
            // 2, a rectangle at 0, 0 puts its picture at 1, 1; with padding 3 there is one pixel
            // before and two after.
            pictures[static_cast<size_t>(rect.id)].at = {rect.x + padding / 2, rect.y + padding / 2};
        }
        size = candidate;
        return true;
    }
    return false;
}

// Each picture with its edge pixels repeated into the padding around it, so that filtering does not bleed.
Pixels Compose(const std::vector<Picture>& pictures, Vec2i size, int padding) {
    Pixels atlas(size);
    // Must match the offset that Pack adds, so that each ring stays inside its own rectangle and
    // never paints over a neighbour. With odd padding the last row and column of the rectangle are
    // not drawn.
    const int ring = padding / 2;
    for (const Picture& picture : pictures) {
        const Vec2i own = picture.pixels.size;
        // The loops run beyond the picture and the clamp below brings them back to its edge. For a
        // width of 4 and a ring of 1, x = -1 reads column 0 and x = 4 reads column 3; the corners
        // repeat the corner pixel.
        for (int y = -ring; y < own.y + ring; ++y) {
            for (int x = -ring; x < own.x + ring; ++x) {
                const int targetX = picture.at.x + x, targetY = picture.at.y + y;
                if (targetX < 0 || targetY < 0 || targetX >= size.x || targetY >= size.y) continue;
                atlas.Set(targetX, targetY,
                          picture.pixels.At(std::clamp(x, 0, own.x - 1), std::clamp(y, 0, own.y - 1)));
            }
        }
    }
    return atlas;
}

struct Settings {
    std::string orgAtlasName, atlasPath;
    int padding = 2;
    int maxSize = 4096;
    // Refers to the "sprites" member held by json instead of owning a copy; null when there are no
    // such settings.
    const Json* sprites = nullptr;
    Json json;
};

std::optional<Settings> ReadSettings(const std::filesystem::path& content, const std::string& file,
                                     ContentErrors& errors) {
    Settings settings;
    const auto bytes = ReadContent(content, file, errors);
    if (!bytes) return std::nullopt;
    auto json = ParseContentJson(*bytes, file, errors);
    if (!json) return std::nullopt;
    settings.json = std::move(*json);
    // Every complaint about a member is thrown and caught below, so the first wrong one ends the
    // reading and only that one is reported for the file.
    try {
        if (!settings.json.IsObject()) settings.json.ThrowExpected("an object of atlas settings");
        for (const auto& [member, value] : settings.json.AsObject()) {
            if (member == "orgAtlasName") {
                settings.orgAtlasName = value.AsString();
            } else if (member == "atlasPath") {
                settings.atlasPath = value.AsString();
            } else if (member == "padding") {
                // Out of range values are pulled in without an error: 100 becomes 64 and -3
                // becomes 0.
                settings.padding = std::clamp(value.AsInt(), 0, 64);
            } else if (member == "maxSize") {
                // The lower bound of 16 leaves Pack at least one candidate size.
                settings.maxSize = std::clamp(value.AsInt(), 16, 16384);
            } else if (member == "sprites") {
                // Only the outer shape is checked here. MakeAtlas checks the entries, once it
                // knows the pictures that they name.
                if (!value.IsObject()) value.ThrowExpected("an object of sprite settings by name");
            } else {
                throw Error(fmt::format(
                    "/{}: unknown member; expected orgAtlasName, atlasPath, padding, maxSize or sprites", member));
            }
        }
        settings.sprites = settings.json.Find("sprites");
    } catch (const Error& error) {
        errors.Add(file, error.what());
        return std::nullopt;
    }
    return settings;
}

Json Numbers(std::initializer_list<int> numbers) {
    Json::Array array;
    for (const int number : numbers) array.emplace_back(number);
    return Json(std::move(array));
}

// A bad picture is reported and left out while the others go on, so their errors appear together.
// A misplaced folder, bad settings, no usable picture or too little room end the atlas before
// anything is added to made.
void MakeAtlas(const std::filesystem::path& content, const AtlasSource& source, MadeFiles& made,
               ContentErrors& errors) {
    const std::string bundleFolder = source.folder.substr(0, source.folder.find_last_of('/'));
    // "Common" of "bundles/ui/Common.atlas".
    const std::string name = source.folder.substr(bundleFolder.size() + 1,
                                                  source.folder.size() - bundleFolder.size() - 1 - ATLAS_FOLDER.size());
    // "bundles/Common.atlas" leaves "bundles", 7 characters against the 8 of BUNDLES, so there is
    // no bundle to put the atlas in.
    if (bundleFolder.size() <= BUNDLES.size()) {
        errors.Add(source.folder, "an atlas folder lies inside a bundle's folder");
        return;
    }
    const std::string settingsFile = source.folder + "/" + std::string(SETTINGS);
    Settings settings;
    if (std::ranges::find(source.files, settingsFile) != source.files.end()) {
        auto read = ReadSettings(content, settingsFile, errors);
        if (!read) return;
        settings = std::move(*read);
    }
    std::vector<Picture> pictures;
    for (const std::string& file : source.files) {
        // Only the atlas.json directly in the folder counts as settings; one in a subfolder falls
        // through to the error below.
        if (file == settingsFile) continue;
        if (!EndsWithIgnoringCase(file, ".png") && !EndsWithIgnoringCase(file, ".svg")) {
            errors.Add(file, "an atlas folder holds PNG and SVG pictures, and its atlas.json");
            continue;
        }
        const auto bytes = ReadContent(content, file, errors);
        if (!bytes) continue;
        Picture picture{file, Stem(file), {}, {}};
        try {
            picture.pixels = ReadPicture(*bytes, file);
        } catch (const Error& error) {
            errors.Add(error.what());
            continue;
        }
        // An empty picture must not pass, because Compose clamps to the side minus 1, which would
        // lie below the lower bound of 0. The largest side allowed is 4095.
        if (picture.pixels.size.x <= 0 || picture.pixels.size.y <= 0 || picture.pixels.size.x > MAX_SPRITE_SIDE ||
            picture.pixels.size.y > MAX_SPRITE_SIDE) {
            errors.Add(file, fmt::format("a sprite is 1 to {0} pixels a side, not {1}×{2}", MAX_SPRITE_SIDE,
                                         picture.pixels.size.x, picture.pixels.size.y));
            continue;
        }
        // The name is the sprite's key in the settings and in the atlas, so "ok.png" and "ok.svg"
        // clash, as do equal names in two subfolders. The first in the list stays.
        if (const auto twin = std::ranges::find(pictures, picture.name, &Picture::name); twin != pictures.end()) {
            errors.Add(file,
                       fmt::format("a second sprite named \"{}\" in the atlas (also {})", picture.name, twin->file));
            continue;
        }
        pictures.push_back(std::move(picture));
    }
    // Also reached when every picture was rejected above, in addition to their own errors.
    if (pictures.empty()) {
        errors.Add(source.folder, "an atlas folder holds no pictures");
        return;
    }
    Vec2i size;
    if (!Pack(pictures, settings.padding, settings.maxSize, size)) {
        errors.Add(source.folder, fmt::format("the sprites do not fit into {0}×{0} pixels", settings.maxSize));
        return;
    }
    Json::Array sprites;
    for (const Picture& picture : pictures) {
        // For the rectangle below: in an atlas 64 high, a picture 10 high placed at y = 1 from the
        // top gets 64 - 1 - 10 = 53 from the bottom.
        const Vec2i own = picture.pixels.size;
        Json sprite;
        sprite.Set("name", picture.name);
        // Sprite rectangles count from the lower left corner; rows count from the top.
        sprite.Set("rect", Numbers({picture.at.x, size.y - picture.at.y - own.y, own.x, own.y}));
        sprite.Set("sourceSize", Numbers({own.x, own.y}));
        if (const Json* authored = settings.sprites ? settings.sprites->Find(picture.name) : nullptr) {
            if (!authored->IsObject()) {
                errors.Add(source.folder + "/" + std::string(SETTINGS),
                           fmt::format("/sprites/{}: expected an object with border or pivot", picture.name));
                // Leaves the sprite out of the description, though its pixels are already placed.
                // An unknown member below is only reported, and the sprite stays.
                continue;
            }
            for (const auto& [member, value] : authored->AsObject()) {
                if (member == "border" || member == "pivot") {
                    // Passed on as authored; the shape of the value is not checked here.
                    sprite.Set(member, value);
                } else {
                    errors.Add(
                        source.folder + "/" + std::string(SETTINGS),
                        fmt::format("/sprites/{}/{}: unknown member; expected border or pivot", picture.name, member));
                }
            }
        }
        sprites.push_back(std::move(sprite));
    }
    // The opposite check, for settings whose name matches no picture, such as a misspelt one. A
    // picture rejected above counts as missing here too.
    if (settings.sprites) {
        for (const auto& [spriteName, value] : settings.sprites->AsObject()) {
            if (std::ranges::find(pictures, spriteName, &Picture::name) == pictures.end()) {
                errors.Add(source.folder + "/" + std::string(SETTINGS),
                           fmt::format("/sprites/{}: the atlas has no such sprite", spriteName));
            }
        }
    }
    Json atlas;
    atlas.Set("texture", name + std::string(TEXTURE_SUFFIX));
    atlas.Set("atlasName", name);
    atlas.Set("orgAtlasName", settings.orgAtlasName.empty() ? name : settings.orgAtlasName);
    // An empty setting counts as absent. The default cuts the prefix, so "bundles/UI/UIAtlas"
    // becomes "UI/UIAtlas".
    atlas.Set("atlasPath", settings.atlasPath.empty() ? bundleFolder.substr(BUNDLES.size()) : settings.atlasPath);
    atlas.Set("sprites", Json(std::move(sprites)));
    made[bundleFolder + "/" + name + std::string(TEXTURE_SUFFIX) + ".png"] =
        EncodePng(Compose(pictures, size, settings.padding));
    made[bundleFolder + "/" + name + ".atlas.json"] = atlas.Dump();
}

}  // namespace

// The writer hands its output to the callback, which appends it to out through the context
// pointer. The pixels must be four bytes each in rows without gaps, since the stride is given as
// width × 4.
Bytes EncodePng(const Pixels& pixels) {
    Bytes out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<Bytes*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &out, pixels.size.x, pixels.size.y, 4, pixels.rgba.data(), pixels.size.x * 4);
    return out;
}

MadeFiles MakePictures(const std::filesystem::path& content, std::vector<std::string>& files, ContentErrors& errors) {
    MadeFiles made;
    // Grouped first, because the files of one folder need not be neighbours in the list; the map
    // also makes the atlases in order of their paths.
    std::map<std::string, AtlasSource> atlases;
    std::vector<std::string> kept;
    for (std::string& file : files) {
        // Tested before the SVG case, so an SVG inside an atlas folder becomes a sprite and not a
        // PNG of its own.
        if (std::string folder = AtlasFolderOf(file); !folder.empty()) {
            auto& atlas = atlases[folder];
            atlas.folder = folder;
            atlas.files.push_back(std::move(file));
        } else if (EndsWithIgnoringCase(file, ".svg")) {
            const auto bytes = ReadContent(content, file, errors);
            // A source that cannot be read or decoded is not kept either: the new list holds
            // neither it nor a PNG for it.
            if (!bytes) continue;
            try {
                // Cuts the four characters of the extension in whatever case, so "logo.SVG"
                // becomes "logo.png".
                made[file.substr(0, file.size() - 4) + ".png"] =
                    EncodePng(DecodePicture(*bytes, file, PictureType::Svg));
            } catch (const Error& error) {
                errors.Add(error.what());
            }
        } else {
            kept.push_back(std::move(file));
        }
    }
    for (const auto& [folder, atlas] : atlases) MakeAtlas(content, atlas, made, errors);
    // Runs after all atlases, when made is complete. The names land behind the kept ones, hence
    // the sort.
    for (const auto& [file, bytes] : made) kept.push_back(file);
    std::ranges::sort(kept);
    files = std::move(kept);
    return made;
}

}  // namespace stage::pack
