/*
 * Checks meshes for consistency and builds them from glTF, as text or binary. Read parses the
 * bytes, then walks the scene's nodes, multiplying their transforms, and appends each triangle
 * primitive to one Mesh with its vertices already placed. Colours and texture coordinates are
 * written for every vertex, so the arrays stay equally long however the primitives differ. The
 * indices are grouped into parts by texture, and the finished mesh passes through Validate before
 * it is returned. Faults in the data end in an AssetError through _Fail.
 */
#include "platform/render/mesh.h"

#include <tiny_gltf.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/util/error.h"
#include "platform/util/format.h"

namespace stage {

// Colours and texture coordinates may be missing altogether, but when present there must be one
// for each vertex. Throws at the first fault and changes nothing.
void Mesh::Validate() const {
    if (!colors.empty() && colors.size() != positions.size()) {
        throw Error(
            Format("the mesh \"{0}\" has {1} colours for {2} vertices", name(), colors.size(), positions.size()));
    }
    if (!uvs.empty() && uvs.size() != positions.size()) {
        throw Error(Format("the mesh \"{0}\" has {1} texture coordinates for {2} vertices", name(), uvs.size(),
                           positions.size()));
    }
    for (uint32_t index : indices) {
        // With 3 vertices the indices 0 to 2 pass and 3 is refused.
        if (index >= positions.size()) {
            throw Error(
                Format("the mesh \"{0}\" has an index {1} past its {2} vertices", name(), index, positions.size()));
        }
    }
    for (const Part& part : parts) {
        // Added in 64 bits, since a sum in 32 could wrap: 4294967295 + 2 would come out as 1 and
        // pass.
        if (uint64_t{part.firstIndex} + part.indexCount > indices.size()) {
            throw Error(Format("the mesh \"{0}\" has a part past its {1} indices", name(), indices.size()));
        }
    }
}

namespace {

/// Reads glTF that names no outside file: a buffer or picture must be embedded.
class GltfReader {
public:
    explicit GltfReader(const AssetSource& source) : _source(source) {}

    // Meant for one call on a fresh reader: _model and _mesh are set here, after parsing, and the
    // methods that walk the nodes rely on both.
    std::shared_ptr<Mesh> Read() {
        tinygltf::TinyGLTF loader;
        // These stand in for the disk: no file exists, and reading or writing one fails. A file
        // that refers to an outside buffer thus gets the message below.
        loader.SetFsCallbacks(
            {[](const std::string&, void*) { return false; }, [](const std::string& path, void*) { return path; },
             [](std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
                 *error = "the outside file \"" + path + "\" is not read: embed it";
                 return false;
             },
             [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; },
             nullptr});
        // The decoder is static, so the reader is handed over as user data and comes back as its
        // last argument. It must be set before loading, because pictures are decoded during the
        // parse.
        loader.SetImageLoader(&GltfReader::_DecodePicture, this);
        tinygltf::Model model;
        std::string error, warning;
        const auto* bytes = reinterpret_cast<const unsigned char*>(_source.bytes.data());
        const auto length = static_cast<unsigned>(_source.bytes.size());
        const bool read = _source.kind == "glb"
                              ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes, length)
                              : loader.LoadASCIIFromString(&model, &error, &warning, _source.bytes.data(), length, "");
        // The loader may fail without an error text; the warning is then the best reason at hand.
        if (!read) _Fail(error.empty() ? warning : error);
        _model = &model;
        auto mesh = std::make_shared<Mesh>();
        _mesh = mesh.get();
        // A negative defaultScene means that the file names none, and the first scene is taken. If
        // the chosen scene is not there, each mesh is added once, untransformed.
        const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (sceneIndex < static_cast<int>(model.scenes.size())) {
            for (int node : model.scenes[static_cast<size_t>(sceneIndex)].nodes) _Node(node, Mat4(1), 0);
        } else {
            for (size_t index = 0; index < model.meshes.size(); ++index) _Mesh(static_cast<int>(index), Mat4(1));
        }
        // Reached, for example, when the file holds only lines or points, which _Mesh skips.
        if (mesh->indices.empty()) _Fail("it has no triangles to draw");
        try {
            // Validate knows only the mesh, so its Error is turned into an AssetError that also
            // names the source.
            mesh->Validate();
        } catch (const Error& fault) {
            _Fail(fault.what());
        }
        return mesh;
    }

private:
    // Being noreturn, it can close a range check: the code after the check may rely on the value.
    [[noreturn]] void _Fail(std::string_view what) const {
        throw AssetError(Format("{0}: expected a glTF mesh: {1}", _source.place, what));
    }

    // Called by the loader for each embedded picture. Failures go back as text and false, so that
    // the load fails and Read reports them.
    static bool _DecodePicture(tinygltf::Image* image, const int, std::string* error, std::string*, int, int,
                               const unsigned char* bytes, int size, void* reader) {
        try {
            const std::string place = static_cast<GltfReader*>(reader)->_source.place + ": picture " + image->name;
            Pixels pixels = DecodePicture(std::string_view(reinterpret_cast<const char*>(bytes), size_t(size)), place);
            image->width = pixels.size.x;
            image->height = pixels.size.y;
            // Describes the decoded pixels as four channels of 8 bits, the form that _Texture
            // later copies without conversion.
            image->component = 4;
            image->bits = 8;
            image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
            image->image = std::move(pixels.rgba);
            return true;
        } catch (const std::exception& failure) {
            *error = failure.what();
            return false;
        }
    }

    // Adds the node's mesh and then its children, each placed by all transforms above it. Roots
    // start at depth 0, so depth 64 still passes and 65 fails; this also ends the recursion when
    // nodes form a cycle.
    void _Node(int index, const Mat4& parent, int depth) {
        if (index < 0 || static_cast<size_t>(index) >= _model->nodes.size() || depth > 64) {
            _Fail(Format("a node {0} that is not there, or nodes nested deeper than 64", index));
        }
        const tinygltf::Node& node = _model->nodes[static_cast<size_t>(index)];
        Mat4 local(1);
        if (node.matrix.size() == 16) {
            // Both glTF and glm store matrices by column: cell 13 goes to local[3][1], the y of
            // the translation. A full matrix takes the place of the separate translation, rotation
            // and scale.
            for (int cell = 0; cell < 16; ++cell)
                local[cell / 4][cell % 4] = static_cast<float>(node.matrix[size_t(cell)]);
        } else {
            // The order makes the matrix translation * rotation * scale, so a vertex is scaled
            // first and moved last. With scale 2 and translation (5, 0, 0), the point (1, 0, 0)
            // lands at (7, 0, 0).
            if (node.translation.size() == 3) {
                local = glm::translate(local, Vec3(node.translation[0], node.translation[1], node.translation[2]));
            }
            if (node.rotation.size() == 4) {
                // glTF gives the quaternion as x, y, z, w, while glm's constructor takes w first.
                local *= glm::mat4_cast(glm::quat(float(node.rotation[3]), float(node.rotation[0]),
                                                  float(node.rotation[1]), float(node.rotation[2])));
            }
            if (node.scale.size() == 3) local = glm::scale(local, Vec3(node.scale[0], node.scale[1], node.scale[2]));
        }
        // The parent stands on the left, so that the node's own transform acts on the vertex
        // before the parent's.
        const Mat4 world = parent * local;
        if (node.mesh >= 0) _Mesh(node.mesh, world);
        for (int child : node.children) _Node(child, world, depth + 1);
    }

    void _Mesh(int index, const Mat4& placement) {
        // A negative index turns into a huge one in the cast and is refused by the same test.
        if (static_cast<size_t>(index) >= _model->meshes.size()) _Fail(Format("a mesh {0} that is not there", index));
        for (const tinygltf::Primitive& primitive : _model->meshes[static_cast<size_t>(index)].primitives) {
            // -1 means that the file gives no mode, for which glTF prescribes triangles. Strips,
            // fans, lines and points are passed over without an error.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) continue;
            _Primitive(primitive, placement);
        }
    }

    // Appends one primitive to the shared mesh: positions first, then a colour and a texture
    // coordinate for each vertex, then the indices and their part.
    void _Primitive(const tinygltf::Primitive& primitive, const Mat4& placement) {
        const auto attribute = [&](const char* name) {
            const auto found = primitive.attributes.find(name);
            return found == primitive.attributes.end() ? -1 : found->second;
        };
        const int positionAccessor = attribute("POSITION");
        if (positionAccessor < 0) _Fail("a primitive without positions");
        const std::vector<double> positions = _Floats(positionAccessor, 3);
        const size_t count = positions.size() / 3;
        // The primitive counts its vertices from 0, so its indices are moved by this much: after 4
        // earlier vertices, index 2 becomes 6.
        const auto first = static_cast<uint32_t>(_mesh->positions.size());
        // glTF's space is right-handed: x is turned round to make it ours, which turns the winding round too.
        for (size_t vertex = 0; vertex < count; ++vertex) {
            // The fourth coordinate is 1 so that the translation applies.
            const Vec3 placed(placement * Vec4(float(positions[vertex * 3]), float(positions[vertex * 3 + 1]),
                                               float(positions[vertex * 3 + 2]), 1));
            _mesh->positions.push_back({-placed.x, placed.y, placed.z});
        }
        Color base;
        std::shared_ptr<Texture> texture;
        if (primitive.material >= 0 && static_cast<size_t>(primitive.material) < _model->materials.size()) {
            const auto& pbr = _model->materials[static_cast<size_t>(primitive.material)].pbrMetallicRoughness;
            if (pbr.baseColorFactor.size() == 4) {
                base = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]), float(pbr.baseColorFactor[2]),
                        float(pbr.baseColorFactor[3])};
            }
            texture = _Texture(pbr.baseColorTexture.index);
        }
        const int colorAccessor = attribute("COLOR_0");
        const int components = colorAccessor >= 0 ? _Components(colorAccessor) : 0;
        const std::vector<double> colors =
            colorAccessor >= 0 ? _Floats(colorAccessor, components) : std::vector<double>();
        const int uvAccessor = attribute("TEXCOORD_0");
        const std::vector<double> uvs = uvAccessor >= 0 ? _Floats(uvAccessor, 2) : std::vector<double>();
        for (size_t vertex = 0; vertex < count; ++vertex) {
            Color color = base;
            // Vertices beyond the end of the colour data keep the material's colour. With 3
            // components, vertex 1 needs 6 values.
            if (components > 0 && (vertex + 1) * size_t(components) <= colors.size()) {
                const double* channel = &colors[vertex * size_t(components)];
                // The vertex colour multiplies the material's, so 0.5 on 0.5 gives 0.25.
                // Three-component colours count as opaque.
                color = color * Color{float(channel[0]), float(channel[1]), float(channel[2]),
                                      components == 4 ? float(channel[3]) : 1.f};
            }
            _mesh->colors.push_back(Rgba8::From(color));
            // glTF counts v from the top, textures here from the bottom.
            _mesh->uvs.push_back(
                vertex * 2 + 1 < uvs.size() ? Vec2(float(uvs[vertex * 2]), float(1 - uvs[vertex * 2 + 1])) : Vec2(0));
        }
        std::vector<uint32_t> indices;
        if (primitive.indices >= 0) {
            // Indices are whole numbers and must not be scaled, even if the accessor is marked
            // normalised. A double holds every 32-bit index exactly, so the way through _Floats
            // loses nothing.
            for (double index : _Floats(primitive.indices, 1, false)) indices.push_back(static_cast<uint32_t>(index));
        } else {
            // Without indices, each three vertices in a row form a triangle.
            for (uint32_t index = 0; index < count; ++index) indices.push_back(index);
        }
        // The start is taken before any index is appended; the count follows from the growth
        // afterwards.
        Mesh::Part part{static_cast<uint32_t>(_mesh->indices.size()), 0, texture};
        // One or two indices left over at the end are dropped: 7 indices give 2 triangles.
        for (size_t corner = 0; corner + 2 < indices.size(); corner += 3) {
            // Swapping the last two corners undoes the turn of the winding caused by negating x:
            // the triangle 4, 5, 6 is stored as 4, 6, 5.
            for (size_t turn : {0, 2, 1}) {
                // Tested before the offset is added. Afterwards a bad index could fall on another
                // primitive's vertex, and Validate would not notice.
                if (indices[corner + turn] >= count)
                    _Fail(Format("an index {0} past {1} vertices", indices[corner + turn], count));
                _mesh->indices.push_back(first + indices[corner + turn]);
            }
        }
        part.indexCount = static_cast<uint32_t>(_mesh->indices.size()) - part.firstIndex;
        // The new indices directly follow the last part's, so that part can simply grow: 6 indices
        // and 3 more make 9. Only neighbours are joined; textures in the order A, B, A give three
        // parts. Two primitives without a texture also match, as both are null.
        if (!_mesh->parts.empty() && _mesh->parts.back().texture == texture) {
            _mesh->parts.back().indexCount += part.indexCount;
        } else {
            _mesh->parts.push_back(part);
        }
    }

    // A missing texture or picture gives null and no error, so the primitive is still drawn in its
    // colours.
    std::shared_ptr<Texture> _Texture(int index) {
        if (index < 0 || static_cast<size_t>(index) >= _model->textures.size()) return nullptr;
        const int source = _model->textures[static_cast<size_t>(index)].source;
        if (source < 0 || static_cast<size_t>(source) >= _model->images.size()) return nullptr;
        if (auto found = _textures.find(source); found != _textures.end()) return found->second;
        const tinygltf::Image& image = _model->images[static_cast<size_t>(source)];
        Pixels pixels({image.width, image.height});
        // The bytes are copied as they are, so their number must be just what a picture of this
        // size holds.
        if (image.image.size() != pixels.rgba.size()) _Fail(Format("the picture {0} is not 8-bit RGBA", source));
        pixels.rgba = image.image;
        auto texture = std::make_shared<Texture>(std::move(pixels));
        texture->SetName(image.name);
        // Kept by picture, so later primitives get the same pointer, which the joining of parts
        // compares.
        return _textures[source] = texture;
    }

    int _Components(int accessorIndex) const {
        const auto& accessor = _model->accessors.at(static_cast<size_t>(accessorIndex));
        return accessor.type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
    }

    /// The accessor's values as floats, `components` a vertex, each read with the bounds of its buffer checked.
    std::vector<double> _Floats(int accessorIndex, int components, bool normalise = true) const {
        if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= _model->accessors.size()) {
            _Fail(Format("an accessor {0} that is not there", accessorIndex));
        }
        const tinygltf::Accessor& accessor = _model->accessors[static_cast<size_t>(accessorIndex)];
        if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= _model->bufferViews.size()) {
            _Fail(Format("the accessor {0} has no buffer view", accessorIndex));
        }
        const tinygltf::BufferView& view = _model->bufferViews[static_cast<size_t>(accessor.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= _model->buffers.size()) {
            _Fail(Format("the buffer view {0} has no buffer", accessor.bufferView));
        }
        const std::vector<unsigned char>& buffer = _model->buffers[static_cast<size_t>(view.buffer)].data;
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        if (size <= 0) _Fail(Format("the accessor {0} has an unknown component type", accessorIndex));
        const size_t element = size_t(size) * size_t(components);
        // A stride of 0 means that the items lie close together: three floats are then 12 bytes
        // apart. Interleaved data gives a larger stride.
        const size_t stride = view.byteStride ? view.byteStride : element;
        const size_t start = view.byteOffset + accessor.byteOffset;
        // The last item needs only its own bytes, not a whole stride: 3 items of 12 bytes at
        // stride 32 end at 2 * 32 + 12 = 76. An empty accessor is left out, because count - 1
        // would wrap round.
        if (accessor.count > 0 &&
            (start + stride * (accessor.count - 1) + element > buffer.size() ||
             start + stride * (accessor.count - 1) + element > view.byteOffset + view.byteLength)) {
            _Fail(Format("the accessor {0} reaches past its buffer", accessorIndex));
        }
        std::vector<double> values;
        values.reserve(accessor.count * size_t(components));
        for (size_t item = 0; item < accessor.count; ++item) {
            // Each item starts from its stride again, whatever the components before it advanced.
            const unsigned char* at = buffer.data() + start + stride * item;
            for (int component = 0; component < components; ++component, at += size) {
                values.push_back(_Component(at, accessor.componentType, normalise && accessor.normalized));
            }
        }
        return values;
    }

    static double _Component(const unsigned char* at, int type, bool normalised) {
        // The argument only selects the type to read. The bytes are copied because an address in
        // the buffer need not be aligned for that type.
        const auto read = [&]<class T>(T) {
            T value;
            std::memcpy(&value, at, sizeof(T));
            return value;
        };
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return read(float{});
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // Normalised bytes span 0 to 1: 51 gives 0.2 and 255 gives 1. Otherwise the number
                // is kept as it is.
                return read(uint8_t{}) / (normalised ? 255. : 1.);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return read(uint16_t{}) / (normalised ? 65535. : 1.);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                return read(uint32_t{});
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // Signed types have one more negative value: -128 / 127 falls just below -1 and is
                // raised to it, the same result as for -127.
                return normalised ? std::max(read(int8_t{}) / 127., -1.) : read(int8_t{});
            case TINYGLTF_COMPONENT_TYPE_SHORT:
                return normalised ? std::max(read(int16_t{}) / 32767., -1.) : read(int16_t{});
            default:
                return 0;
        }
    }

    // Held by reference, so the source must outlive the reader.
    const AssetSource& _source;
    // Points to a local of Read and must not be used after Read returns.
    const tinygltf::Model* _model = nullptr;
    Mesh* _mesh = nullptr;
    // Keyed by picture, not by glTF texture, so two textures of one picture share a single
    // Texture.
    std::map<int, std::shared_ptr<Texture>> _textures;
};

// The reader lasts only for this statement; the mesh it returns owns its data and textures and
// refers to neither reader nor source.
AssetPtr LoadGltf(const AssetSource& source) {
    return GltfReader(source).Read();
}

// Both kinds use one loader; Read chooses the binary or the text parser by the source's kind.
const AssetKindRegistration gltf("gltf", LoadGltf);
const AssetKindRegistration glb("glb", LoadGltf);

}  // namespace

}  // namespace stage
