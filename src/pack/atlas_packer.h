#pragma once

#include "pack/content.h"
#include "platform/render/render_device.h"

namespace stage::pack {

/// Files that the packer makes for a bundle, by their path in the content folder.
using MadeFiles = std::map<std::string, Bytes>;

/// Makes the pictures of the bundles that their authors keep in another form, and takes those sources out of `files`
/// in favour of what is made:
/// - a folder "<Name>.atlas" of PNG and SVG pictures becomes the picture "<Name>_tex.png" beside it, every picture a
///   sprite named after its file, and the atlas "<Name>.atlas.json" that names them. An optional "atlas.json" in the
///   folder holds "orgAtlasName" (for a language variant, the base name; by default "<Name>"), "atlasPath" (the base
///   folder; by default the bundle's key), "padding" (pixels between sprites, 2), "maxSize" (the largest side, 4096)
///   and "sprites", each sprite's "border" [left, bottom, right, top] and "pivot" [x, y] by its name;
/// - any other SVG file becomes a PNG of the same name, at the size that it declares.
MadeFiles MakePictures(const std::filesystem::path& content, std::vector<std::string>& files, ContentErrors& errors);

/// A PNG file's bytes.
Bytes EncodePng(const Pixels& pixels);

}  // namespace stage::pack
