#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/render_device.h"

namespace stage {

/// One value for a uniform that the program reads, at its location.
struct RecordedUniform {
    int32_t location = -1;
    /// 1, 4, or 16 for a matrix.
    int components = 4;
    float values[16] = {};
    bool operator==(const RecordedUniform& other) const {
        return location == other.location && components == other.components &&
               std::memcmp(values, other.values, sizeof(values)) == 0;
    }
};

struct RecordedTexture {
    int32_t location = -1;
    uint32_t unit = 0;
    TextureId texture = 0;
    bool operator==(const RecordedTexture&) const = default;
};

/// One step of a frame as the device was asked for it.
struct Command {
    enum Kind { Frame, Target, Viewport, Clear, Draw } kind = Frame;
    TextureId texture = 0;
    PixelRect viewport;
    uint32_t flags = 0;
    Color color;
    float depth = 1;
    ProgramId program = 0;
    DrawState state;
    size_t firstUniform = 0, uniformCount = 0;
    size_t firstTexture = 0, textureCount = 0;
    size_t firstVertex = 0, vertexCount = 0;
    size_t firstIndex = 0, indexCount = 0;
    bool operator==(const Command&) const = default;
};

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

/// A frame's drawing, kept until the frame ends, so that a frame like the last is known before anything is drawn.
struct RecordedFrame {
    Vec2i size{0, 0};
    bool direct = false;
    /// The device's count of changes to textures and programs when the frame ended.
    uint64_t resources = 0;
    /// Every buffer that it draws into is wholly cleared first, so that what it leaves depends on nothing before.
    bool exact = true;
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<RecordedUniform> uniforms;
    std::vector<RecordedTexture> textures;

    void Clear() {
        exact = true;
        commands.clear();
        vertices.clear();
        indices.clear();
        uniforms.clear();
        textures.clear();
    }
    bool operator==(const RecordedFrame& other) const {
        return size == other.size && direct == other.direct && resources == other.resources &&
               commands == other.commands && uniforms == other.uniforms && textures == other.textures &&
               SameBytes(indices, other.indices) && SameBytes(vertices, other.vertices);
    }
};

}  // namespace stage
