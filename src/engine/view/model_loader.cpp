// glTF models to mesh data: validated accessor reads, node transforms flattened, parts by material
// and wheel.

#include "engine/view/model_loader.h"

#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/view/mesh_primitives.h"

namespace hw::view {

namespace {

namespace fs = std::filesystem;

/// Deepest node nesting followed; deeper (or cyclic) node trees are refused.
constexpr int kMaxNodeDepth = 32;
/// Most vertices one model may produce after its nodes are flattened.
constexpr std::size_t kMaxModelVertices = 2'000'000;
/// Most node visits one model may take (a node shared by many parents counts each time).
constexpr std::size_t kMaxNodeVisits = 100'000;
/// Highest material slot a material's extras may name.
constexpr int kMaxMaterialSlot = 15;

// Flattener::node() compares node names with these exactly, case included, and copies the match
// into MeshPart::role, so the spelling must stay the one the renderer looks for.
constexpr std::array<std::string_view, 4> kWheelRoles = {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"};

/// A 4 x 4 transform, column-major as glTF writes it.
using Matrix = std::array<double, 16>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The product a * b, which applies b first and then a; a parent's matrix therefore goes on the
// left. Entry (row r, column c) sits at c * 4 + r. With a moving by (1, 0, 0) and b by (0, 2, 0),
// the result has m[12] = 1 and m[13] = 2.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    return m;
}

/// The node's local transform; nothing when it has a malformed or non-finite one.
std::optional<Matrix> local_transform(const tinygltf::Node& node) {
    auto finite = [](const std::vector<double>& values) {
        for (double v : values)
            if (!std::isfinite(v)) return false;
        return true;
    };
    // A matrix takes precedence: when one is given, translation, rotation and scale are not looked
    // at.
    if (!node.matrix.empty()) {
        if (node.matrix.size() != 16 || !finite(node.matrix)) return std::nullopt;
        Matrix m{};
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    // Each of the three may be left out, but one that is present must have its full length,
    // because the reads below index it without another check.
    if ((!node.translation.empty() && node.translation.size() != 3) ||
        (!node.rotation.empty() && node.rotation.size() != 4) ||
        (!node.scale.empty() && node.scale.size() != 3) || !finite(node.translation) ||
        !finite(node.rotation) || !finite(node.scale))
        return std::nullopt;
    const double tx = node.translation.empty() ? 0 : node.translation[0];
    const double ty = node.translation.empty() ? 0 : node.translation[1];
    const double tz = node.translation.empty() ? 0 : node.translation[2];
    double qx = 0, qy = 0, qz = 0, qw = 1;
    if (!node.rotation.empty()) {
        qx = node.rotation[0], qy = node.rotation[1], qz = node.rotation[2], qw = node.rotation[3];
        const double len = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
        // A quaternion of almost no length has no direction to normalise, and the division below
        // would give infinities or NaN.
        if (len < 1e-12) return std::nullopt;
        qx /= len, qy /= len, qz /= len, qw /= len;
    }
    const double sx = node.scale.empty() ? 1 : node.scale[0];
    const double sy = node.scale.empty() ? 1 : node.scale[1];
    const double sz = node.scale.empty() ? 1 : node.scale[2];
    // The unit quaternion as a rotation matrix, written column by column. A quarter turn about z
    // (qz = qw = 0.7071) gives the first column (0, 1, 0), so the x axis lands on y.
    const Matrix r = {1 - 2 * (qy * qy + qz * qz),
                      2 * (qx * qy + qz * qw),
                      2 * (qx * qz - qy * qw),
                      0,
                      2 * (qx * qy - qz * qw),
                      1 - 2 * (qx * qx + qz * qz),
                      2 * (qy * qz + qx * qw),
                      0,
                      2 * (qx * qz + qy * qw),
                      2 * (qy * qz - qx * qw),
                      1 - 2 * (qx * qx + qy * qy),
                      0,
                      0,
                      0,
                      0,
                      1};
    Matrix m = r;
    // Scales whole columns, which is rotation times scale: a point is scaled along its own axes
    // first, then turned. The translation is written afterwards so that neither touches it.
    for (int row = 0; row < 3; ++row) {
        m[0 * 4 + row] *= sx;
        m[1 * 4 + row] *= sy;
        m[2 * 4 + row] *= sz;
    }
    m[12] = tx, m[13] = ty, m[14] = tz;
    return m;
}

/// Reads the model's side files from one folder only, and never expands the paths it is given.
struct FolderFiles {
    fs::path folder;

    // True when the file lies directly in the folder. Both sides are made canonical first, so ".."
    // and symbolic links are resolved before the comparison. With the folder "models",
    // "models/car.bin" passes, while "models/sub/car.bin" has the parent "models/sub" and does
    // not. A path that cannot be resolved counts as outside.
    bool inside(const std::string& path) const {
        std::error_code code;
        const fs::path file = fs::weakly_canonical(fs::path(path), code);
        if (code) return false;
        const fs::path root = fs::weakly_canonical(folder, code);
        if (code) return false;
        return file.parent_path() == root;
    }

    // The callbacks are static because tinygltf takes plain functions; `self` is the pointer to
    // this struct that load_model_bytes() registers with them.
    static bool exists(const std::string& path, void* self) {
        std::error_code code;
        return static_cast<FolderFiles*>(self)->inside(path) && fs::is_regular_file(path, code);
    }
    static std::string expand(const std::string& path, void*) { return path; }
    // Checks the place, then the size, then reads, so nothing outside the folder is opened and no
    // buffer is sized for a file above the limit. Messages are appended to `err`, which may be
    // null.
    static bool read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self) {
        if (!static_cast<FolderFiles*>(self)->inside(path)) {
            if (err) *err += "file outside the model's folder: " + path;
            return false;
        }
        std::error_code code;
        const auto size = fs::file_size(path, code);
        if (code || size > kMaxModelBytes) {
            if (err) *err += code ? "cannot read " + path : "file too large: " + path;
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        out->resize(static_cast<std::size_t>(size));
        // A file that did not open, or that became shorter after it was measured, cannot fill the
        // buffer and fails here.
        if (!in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size))) {
            if (err) *err += "cannot read " + path;
            return false;
        }
        return true;
    }
    // Loading does not write; the slot in the callback set is filled with a function that refuses.
    static bool write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err += "models are read-only";
        return false;
    }
};

/// Images are not used by the window's models; accepting them unread keeps textured files loadable.
bool skip_image(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                void*) {
    // True tells tinygltf that the image is dealt with; false would make the whole load fail.
    return true;
}

/// One line of tinygltf's message.
/// Bytes of the UTF-8 sequence starting at `at` (2 to 4), or 0 when none starts there.
std::size_t utf8_sequence(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: 0xc2 to 0xdf start two bytes, 0xe0 to 0xef three, 0xf0 to
    // 0xf4 four. Bytes above 0xf4 fall into the three-byte case here and are turned away on the
    // next line.
    const std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    // The length is compared with the text's end before the following bytes are read. The three
    // bytes e2 82 ac give 3; the same text cut after 82 gives 0.
    if (length == 0 || at + length > text.size() || lead > 0xf4) return 0;
    // Each following byte must have the form 10xxxxxx.
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 0;
    return length;
}

/// `raw` on one line: line ends become spaces, other control bytes and bytes that are not UTF-8
/// text (a garbage file echoed by the parser) are written as \xNN.
std::string one_line(std::string_view raw) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t at = 0; at < raw.size(); ++at) {
        const auto byte = static_cast<unsigned char>(raw[at]);
        // Tested before the control bytes, which would otherwise write line ends as hex.
        if (byte == '\n' || byte == '\r') {
            text += ' ';
        } else if (byte >= 0x20 && byte < 0x7f) {
            // Printable ASCII is copied as it is; 0x7f is left out of the range and ends up as
            // \x7f.
            text += raw[at];
        } else if (const std::size_t length = byte >= 0x80 ? utf8_sequence(raw, at) : 0; length > 0) {
            text.append(raw.substr(at, length));
            // The loop's own step adds the last 1, so a three-byte sequence moves on by 3 in
            // total.
            at += length - 1;
        } else {
            text += "\\x";
            // High half of the byte first, then the low half: 0x1b becomes \x1b.
            text += kHex[byte >> 4];
            text += kHex[byte & 0xf];
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // The fallback also covers a message made only of line ends and spaces, which the trimming
    // above has emptied.
    return text.empty() ? std::string("not a glTF model") : text;
}

/// Flattens the model's nodes into parts; the first problem found stops it.
class Flattener {
public:
    // Keeps references to both, so the model and the mesh must outlive the flattener. One object
    // serves one run: the totals and the part table are not reset.
    Flattener(const tinygltf::Model& model, MeshData& mesh) : model_(model), mesh_(mesh) {}

    // Chooses the root nodes, reads the skin and its clips, then walks the node trees into parts.
    // False leaves the reason in `error`, and the mesh may then be half filled, so the caller has
    // to drop it.
    bool run(std::string& error) {
        std::vector<int> roots;
        // An index outside the scene list is treated like a missing one: the first scene is used,
        // and without any scene the nodes that have no parent.
        if (model_.defaultScene >= 0 && static_cast<std::size_t>(model_.defaultScene) < model_.scenes.size())
            roots = model_.scenes[static_cast<std::size_t>(model_.defaultScene)].nodes;
        else if (!model_.scenes.empty())
            roots = model_.scenes.front().nodes;
        else
            roots = unparented_nodes();
        // Must come before the walk: skin_weights() checks joint indices against the skeleton's
        // joints, and primitive() tells a skinned model by the skeleton not being empty.
        // animations() runs only when skin() succeeded, since it relies on a skin it accepted.
        if (!model_.skins.empty() && !(skin() && animations())) {
            error = error_;
            return false;
        }
        for (int root : roots)
            if (!node(root, kIdentity, "", Vector3{}, 0)) {
                error = error_;
                return false;
            }
        // Reached when the scene has no meshes, or when its primitives were all passed over as
        // lines, points, strips or empty lists.
        if (mesh_.parts.empty()) {
            error = "no triangles";
            return false;
        }
        if (!mesh_.skeleton.empty())
            for (const MeshPart& part : mesh_.parts)
                if (part.joints.empty()) {
                    error = "skin: a skinned model's triangles must all follow its skin";
                    return false;
                }
        return true;
    }

private:
    // Nodes that no other node lists as a child. In a closed loop each node is a child of another,
    // so a model made of such a loop alone gives no roots and ends as "no triangles".
    std::vector<int> unparented_nodes() const {
        std::set<int> children;
        for (const tinygltf::Node& n : model_.nodes)
            children.insert(n.children.begin(), n.children.end());
        std::vector<int> roots;
        for (int i = 0; i < static_cast<int>(model_.nodes.size()); ++i)
            if (!children.count(i)) roots.push_back(i);
        return roots;
    }

    // Keeps the message for run() and returns false, so that a check can report and leave in one
    // statement.
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // Walks one node and everything below it, depth first. Role and pivot are passed by value: a
    // wheel's children inherit them, while its siblings keep what the parent had.
    bool node(int index, const Matrix& parent, std::string role, Vector3 pivot, int depth) {
        if (index < 0 || static_cast<std::size_t>(index) >= model_.nodes.size())
            return fail("node " + std::to_string(index) + " does not exist (" +
                        std::to_string(model_.nodes.size()) + " nodes)");
        if (depth > kMaxNodeDepth)
            return fail("nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " (a cycle?)");
        // The depth limit alone does not bound the work. If each node listed the same child twice,
        // the visits would double at each level, and the 17th level below the root alone would
        // take 131072, above the limit of 100000.
        if (++node_visits_ > kMaxNodeVisits)
            return fail("more than " + std::to_string(kMaxNodeVisits) +
                        " node visits (nodes shared too often)");
        const tinygltf::Node& n = model_.nodes[static_cast<std::size_t>(index)];
        const std::optional<Matrix> local = local_transform(n);
        if (!local) return fail("node \"" + n.name + "\" has a malformed or non-finite transform");
        const Matrix world = multiply(parent, *local);
        // The pivot is the wheel node's own origin in the model, the translation column of its
        // world matrix. A wheel node below another wheel replaces both role and pivot for its
        // subtree.
        for (std::string_view wheel : kWheelRoles)
            if (n.name == wheel) {
                role = n.name;
                pivot = Vector3{static_cast<float>(world[12]), static_cast<float>(world[13]),
                                static_cast<float>(world[14])};
            }
        // Index 0 is the single accepted value, as skin() refuses a model with more than one skin;
        // the second test covers a node that names a skin when the model has none.
        if (n.skin >= 0 && (n.skin != 0 || static_cast<std::size_t>(n.skin) >= model_.skins.size()))
            return fail("node \"" + n.name + "\" names skin " + std::to_string(n.skin) +
                        " (one skin is read)");
        // A skinned mesh lies in the skeleton's bind pose; its node's own placement does not apply.
        skinned_ = n.skin >= 0;
        // mesh() and primitive() read skinned_ instead of taking a parameter, so it holds just for
        // this call and is cleared before the children are walked.
        if (n.mesh >= 0 && !mesh(n.mesh, skinned_ ? kIdentity : world, role, pivot)) return false;
        skinned_ = false;
        // -1 is tinygltf's mark for a node without a mesh; lower values come from a bad file.
        if (n.mesh < -1) return fail("node \"" + n.name + "\" names mesh " + std::to_string(n.mesh));
        for (int child : n.children)
            if (!node(child, world, role, pivot, depth + 1)) return false;
        return true;
    }

    // Reads the primitives in file order. The index is not negative here, because node() checked
    // that before the call.
    bool mesh(int index, const Matrix& world, const std::string& role, Vector3 pivot) {
        if (static_cast<std::size_t>(index) >= model_.meshes.size())
            return fail("mesh " + std::to_string(index) + " does not exist (" +
                        std::to_string(model_.meshes.size()) + " meshes)");
        const tinygltf::Mesh& m = model_.meshes[static_cast<std::size_t>(index)];
        for (std::size_t p = 0; p < m.primitives.size(); ++p) {
            // Set before any read, because floats(), indices(), locate() and part_for() put this
            // text into their messages.
            where_ = "mesh \"" + m.name + "\" primitive " + std::to_string(p);
            if (!primitive(m.primitives[p], world, role, pivot)) return false;
        }
        return true;
    }

    /// Reads accessor `index` as `components` floats per element.
    bool floats(int index, int components, const char* what, std::vector<float>& out) {
        const tinygltf::Accessor* accessor = nullptr;
        const unsigned char* data = nullptr;
        std::size_t stride = 0;
        // The bounds are checked for `components` four-byte values before the type is known; the
        // type test that follows makes sure the elements really have that size before anything is
        // copied.
        if (!locate(index, what, static_cast<std::size_t>(components) * 4, accessor, data, stride))
            return false;
        if (accessor->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
            tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor->type)) != components)
            return fail(where_ + ": " + what + " are not " + std::to_string(components) + " floats each");
        // The size is bounded by the file: locate() has shown that this many elements fit in the
        // buffer view.
        out.resize(accessor->count * static_cast<std::size_t>(components));
        for (std::size_t i = 0; i < accessor->count; ++i) {
            // Copied by bytes, since the data in the buffer need not be aligned for a float.
            std::memcpy(&out[i * static_cast<std::size_t>(components)], data + i * stride,
                        static_cast<std::size_t>(components) * 4);
            // Refusing infinities and NaN here lets the later code compare, scale and sum the
            // values without testing each again.
            for (int c = 0; c < components; ++c)
                if (!std::isfinite(
                        out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)]))
                    return fail(where_ + ": " + what + " " + std::to_string(i) + " is not a finite number");
        }
        return true;
    }

    // Reads an index list of any of the three unsigned widths into 32 bits, and refuses an index
    // that names no vertex. Later code uses the result to address positions and normals without
    // checking again.
    bool indices(int index, std::size_t vertex_count, std::vector<std::uint32_t>& out) {
        const tinygltf::Accessor* accessor = nullptr;
        const unsigned char* data = nullptr;
        std::size_t stride = 0;
        std::size_t size = 0;
        // An index outside the accessor list leaves `size` at 0; locate() tests the accessor
        // before the size, so the message still says that it does not exist.
        if (index >= 0 && static_cast<std::size_t>(index) < model_.accessors.size()) {
            const int type = model_.accessors[static_cast<std::size_t>(index)].componentType;
            size = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                   : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                   : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                    : 0;
            if (size == 0) return fail(where_ + ": indices are not unsigned integers");
        }
        if (!locate(index, "indices", size, accessor, data, stride)) return false;
        if (accessor->type != TINYGLTF_TYPE_SCALAR) return fail(where_ + ": indices are not scalars");
        out.resize(accessor->count);
        for (std::size_t i = 0; i < accessor->count; ++i) {
            std::uint32_t value = 0;
            if (size == 1) {
                value = data[i * stride];
            } else if (size == 2) {
                std::uint16_t v16 = 0;
                std::memcpy(&v16, data + i * stride, 2);
                value = v16;
            } else {
                std::memcpy(&value, data + i * stride, 4);
            }
            // With 24 vertices the last valid index is 23. This also turns away 255 or 65535 used
            // as a restart mark, unless the mesh has that many vertices.
            if (value >= vertex_count)
                return fail(where_ + ": index " + std::to_string(value) + " out of range (" +
                            std::to_string(vertex_count) + " vertices)");
            out[i] = value;
        }
        return true;
    }

    /// Finds accessor `index`'s bytes and checks that all `element_size`-byte elements lie inside
    /// its buffer view and buffer.
    bool locate(int index, const char* what, std::size_t element_size, const tinygltf::Accessor*& accessor,
                const unsigned char*& data, std::size_t& stride) {
        if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
            return fail(where_ + ": " + what + " accessor " + std::to_string(index) + " does not exist");
        accessor = &model_.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor replaces some elements with values stored elsewhere, which the plain
        // strided reads of the callers would miss.
        if (accessor->sparse.isSparse) return fail(where_ + ": sparse " + what + " are not supported");
        if (accessor->bufferView < 0 ||
            static_cast<std::size_t>(accessor->bufferView) >= model_.bufferViews.size())
            return fail(where_ + ": " + what + " have no buffer view");
        const tinygltf::BufferView& view = model_.bufferViews[static_cast<std::size_t>(accessor->bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
            return fail(where_ + ": " + what + " name a buffer that does not exist");
        const tinygltf::Buffer& buffer = model_.buffers[static_cast<std::size_t>(view.buffer)];
        // tinygltf gives the view's stride, or the element's own size when the data is tightly
        // packed, and a value below 1 when the layout is invalid.
        const int byte_stride = accessor->ByteStride(view);
        if (byte_stride <= 0 || element_size == 0) return fail(where_ + ": " + what + " have a bad layout");
        stride = static_cast<std::size_t>(byte_stride);
        // Written as a subtraction, after the offset was compared, so that a huge offset and
        // length cannot wrap around in a sum.
        if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset)
            return fail(where_ + ": " + what + " lie outside their buffer (truncated?)");
        const std::size_t count = accessor->count;
        if (count > 0) {
            // The division comes first so that the multiplication below cannot overflow. For
            // 12-byte elements in a 36-byte view, 3 elements need 2 * 12 + 12 = 36 and fit; 4 need
            // 48 and are refused. The last element needs its own size only, not a full stride.
            if (stride < element_size || count - 1 > view.byteLength / stride ||
                accessor->byteOffset > view.byteLength ||
                (count - 1) * stride + element_size > view.byteLength - accessor->byteOffset)
                return fail(where_ + ": " + what + " run past their buffer view (truncated?)");
        }
        // The accessor's offset counts from the start of the view, and the view's from the start
        // of the buffer. With a count of 0 the pointer may lie at or past the end, but the
        // callers' loops then read nothing.
        data = buffer.data.data() + view.byteOffset + accessor->byteOffset;
        return true;
    }

    // Reads and checks one triangle list, then appends it to the part for its role and material,
    // moved into the model's frame. The whole input is read before the part is looked up, so a
    // primitive that is passed over leaves no empty part behind.
    bool primitive(const tinygltf::Primitive& primitive, const Matrix& world, const std::string& role,
                   Vector3 pivot) {
        // tinygltf leaves the mode at -1 when the file gives none, which means triangles. Points,
        // lines, strips and fans are passed over without an error.
        if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) return true;
        const auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) return fail(where_ + ": no POSITION");
        std::vector<float> positions;
        if (!floats(position->second, 3, "positions", positions)) return false;
        const std::size_t vertex_count = positions.size() / 3;
        std::vector<float> normals;
        const auto normal = primitive.attributes.find("NORMAL");
        if (normal != primitive.attributes.end()) {
            if (!floats(normal->second, 3, "normals", normals)) return false;
            if (normals.size() != positions.size())
                return fail(where_ + ": normals and positions differ in count");
        }
        std::vector<std::uint32_t> triangles;
        if (primitive.indices >= 0) {
            if (!indices(primitive.indices, vertex_count, triangles)) return false;
        } else {
            // Without an index list the vertices form triangles in the order they stand: 0 1 2,
            // then 3 4 5.
            triangles.resize(vertex_count);
            for (std::size_t i = 0; i < vertex_count; ++i)
                triangles[i] = static_cast<std::uint32_t>(i);
        }
        if (triangles.size() % 3 != 0)
            return fail(where_ + ": " + std::to_string(triangles.size()) +
                        " indices are not whole triangles");
        // Left before the vertices are counted and before a part is made.
        if (triangles.empty()) return true;
        // Counts each placement: a mesh of 1000 vertices used by four nodes adds 4000, because
        // each use is written out separately.
        total_vertices_ += vertex_count;
        if (total_vertices_ > kMaxModelVertices)
            return fail("more than " + std::to_string(kMaxModelVertices) + " vertices");

        std::vector<std::uint8_t> joints;
        std::vector<float> weights;
        // Done before the part is looked up, so joints and weights are complete, four per vertex,
        // when they are appended.
        if (skinned_ && !skin_weights(primitive, vertex_count, joints, weights)) return false;
        if (!skinned_ && !mesh_.skeleton.empty())
            return fail("skin: a skinned model's triangles must all follow its skin");

        MeshPart* part = nullptr;
        if (!part_for(primitive.material, role, pivot, part)) return false;
        // Taken before this primitive's positions are appended. Its indices count from 0, so a
        // part that already holds 100 vertices turns index 2 into 102.
        const std::uint32_t base = static_cast<std::uint32_t>(part->vertex_count());
        part->joints.insert(part->joints.end(), joints.begin(), joints.end());
        part->weights.insert(part->weights.end(), weights.begin(), weights.end());
        // The normal matrix is the inverse transpose of the upper 3 x 3, which is its cofactor
        // matrix up to the determinant's scale (normals are renormalised anyway).
        const double* m = world.data();
        const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
                     i = m[10];
        // The rows of the cofactor matrix, used with the normal as a column. For a scale of (2, 1,
        // 1) they are (1, 0, 0), (0, 2, 0) and (0, 0, 2), so the normal (1, 1, 0) leans to (1, 2,
        // 0) and stays at right angles to the stretched surface.
        const double cof[9] = {e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
                               b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
        const double det = a * cof[0] + b * cof[1] + c * cof[2];
        // Written as a negated comparison so that a NaN determinant is refused as well. A uniform
        // scale of 0.001 gives 1e-9 and passes; one of 1e-7 gives 1e-21 and counts as flat.
        if (!(std::fabs(det) > 1e-18)) return fail(where_ + ": its node transform is flat (scale 0)");
        for (std::size_t v = 0; v < vertex_count; ++v) {
            const double x = positions[3 * v], y = positions[3 * v + 1], z = positions[3 * v + 2];
            for (int r = 0; r < 3; ++r)
                part->positions.push_back(
                    static_cast<float>(m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r]));
        }
        std::vector<double> smooth;
        // Computed from the untransformed positions, so these normals go through the same cofactor
        // matrix as normals read from the file.
        if (normals.empty()) smooth = face_normals(positions, triangles);
        for (std::size_t v = 0; v < vertex_count; ++v) {
            double n[3];
            for (int k = 0; k < 3; ++k)
                n[k] = normals.empty() ? smooth[3 * v + static_cast<std::size_t>(k)]
                                       : normals[3 * v + static_cast<std::size_t>(k)];
            double out[3];
            for (int r = 0; r < 3; ++r)
                out[r] = cof[r * 3 + 0] * n[0] + cof[r * 3 + 1] * n[1] + cof[r * 3 + 2] * n[2];
            // The cofactor matrix is the inverse transpose times the determinant, so a mirroring
            // transform turns normals round. For a scale of (-1, 1, 1) the normal (1, 0, 0) comes
            // out as (1, 0, 0), and the sign makes it (-1, 0, 0), the mirrored direction.
            const double sign = det < 0 ? -1.0 : 1.0;
            const double len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
            if (!(len > 1e-12)) {
                // A normal of no length is an error when the file supplied it. A computed one is 0
                // for a vertex that no triangle uses, or whose triangles have no area, and gets
                // the up direction so that the stored normals are still unit length.
                if (!normals.empty())
                    return fail(where_ + ": normal " + std::to_string(v) + " has no length");
                out[0] = 0, out[1] = 1, out[2] = 0;
            } else {
                for (double& o : out)
                    o = o / len * sign;
            }
            for (double o : out)
                part->normals.push_back(static_cast<float>(o));
        }
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            part->indices.push_back(base + triangles[t]);
            // A mirroring transform reverses the winding, so the last two corners are swapped: 0 1
            // 2 is written as 0 2 1, and the front side stays the front.
            if (det < 0) {
                part->indices.push_back(base + triangles[t + 2]);
                part->indices.push_back(base + triangles[t + 1]);
            } else {
                part->indices.push_back(base + triangles[t + 1]);
                part->indices.push_back(base + triangles[t + 2]);
            }
        }
        return true;
    }

    // One sum of triangle normals per vertex, not normalised; primitive() does that. The cross
    // product is twice the triangle's area long, so large triangles weigh more. The corners (0, 0,
    // 0), (1, 0, 0), (0, 1, 0) add (0, 0, 1) to each of their vertices. Vertices shared through
    // the indices come out smooth, unshared ones flat.
    static std::vector<double> face_normals(const std::vector<float>& positions,
                                            const std::vector<std::uint32_t>& tris) {
        std::vector<double> sum(positions.size(), 0.0);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const float* p0 = &positions[3 * tris[t]];
            const float* p1 = &positions[3 * tris[t + 1]];
            const float* p2 = &positions[3 * tris[t + 2]];
            const double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            const double w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                 u[0] * w[1] - u[1] * w[0]};
            for (std::size_t k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c)
                    sum[3 * tris[t + k] + static_cast<std::size_t>(c)] += n[c];
        }
        return sum;
    }

    /// Every vertex's four joints (each within the skin) and weights (finite, not negative, not
    /// all 0; normalised to sum 1).
    bool skin_weights(const tinygltf::Primitive& primitive, std::size_t vertex_count,
                      std::vector<std::uint8_t>& joints, std::vector<float>& weights) {
        const auto joint_attr = primitive.attributes.find("JOINTS_0");
        const auto weight_attr = primitive.attributes.find("WEIGHTS_0");
        if (joint_attr == primitive.attributes.end() || weight_attr == primitive.attributes.end())
            return fail("skin: " + where_ + " has no JOINTS_0 and WEIGHTS_0");
        // Read as floats only; weights stored as normalised integers are refused there.
        if (!floats(weight_attr->second, 4, "weights", weights)) return false;
        const int index = joint_attr->second;
        std::size_t size = 0;
        if (index >= 0 && static_cast<std::size_t>(index) < model_.accessors.size()) {
            const int type = model_.accessors[static_cast<std::size_t>(index)].componentType;
            // As in indices(), an unknown accessor leaves 0 here and is reported by locate().
            size = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                   : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                                                                    : 0;
            if (size == 0) return fail("skin: " + where_ + ": joints are not unsigned bytes or shorts");
        }
        const tinygltf::Accessor* accessor = nullptr;
        const unsigned char* data = nullptr;
        std::size_t stride = 0;
        if (!locate(index, "joints", size * 4, accessor, data, stride)) return false;
        // locate() checked the bytes for the accessor's own count, so the counts must match the
        // positions before the loop runs to `vertex_count`.
        if (accessor->type != TINYGLTF_TYPE_VEC4 || accessor->count != vertex_count ||
            weights.size() != vertex_count * 4)
            return fail("skin: " + where_ + ": joints or weights are not four per vertex");
        const std::size_t joint_count = mesh_.skeleton.joints.size();
        joints.resize(vertex_count * 4);
        for (std::size_t v = 0; v < vertex_count; ++v) {
            float sum = 0.0f;
            for (std::size_t k = 0; k < 4; ++k) {
                std::uint32_t joint = 0;
                if (size == 1) {
                    joint = data[v * stride + k];
                } else {
                    std::uint16_t j16 = 0;
                    std::memcpy(&j16, data + v * stride + k * 2, 2);
                    joint = j16;
                }
                const float w = weights[v * 4 + k];
                if (w < 0.0f)
                    return fail("skin: " + where_ + ": vertex " + std::to_string(v) +
                                " has a negative weight");
                // Unused slots may hold anything in the file, so an index is checked only where
                // its weight counts.
                if (w > 0.0f && joint >= joint_count)
                    return fail("skin: " + where_ + ": joint index " + std::to_string(joint) +
                                " out of range (" + std::to_string(joint_count) + " joints)");
                // A slot of weight 0 with an index out of range is pointed at joint 0, which keeps
                // each stored index inside the skeleton. The byte is wide enough, as skin() admits
                // at most kMaxJoints, 32.
                joints[v * 4 + k] = static_cast<std::uint8_t>(joint < joint_count ? joint : 0);
                sum += w;
            }
            // A sum near 0 cannot be divided by, and four finite weights can still add up to
            // infinity.
            if (!(sum > 1e-6f) || !std::isfinite(sum))
                return fail("skin: " + where_ + ": vertex " + std::to_string(v) + " has no weight");
            // Weights of 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. Without this, a sum other than 1
            // would scale the vertex when the joints are blended.
            for (std::size_t k = 0; k < 4; ++k)
                weights[v * 4 + k] /= sum;
        }
        return true;
    }

    /// The skin's joints, parents first, with their rest placements and inverse bind matrices.
    bool skin() {
        if (model_.skins.size() > 1) return fail("skin: more than one skin");
        const tinygltf::Skin& skin = model_.skins.front();
        where_ = "skin \"" + skin.name + "\"";
        if (skin.joints.empty() || skin.joints.size() > kMaxJoints)
            return fail("skin: " + std::to_string(skin.joints.size()) + " joints (1 to " +
                        std::to_string(kMaxJoints) + " are drawn)");
        // glTF stores children, not parents, so the table is turned round first for the walks
        // upwards. This also shows a node listed under two parents, for which a single way up
        // would not exist.
        std::vector<int> parent_node(model_.nodes.size(), -1);
        for (std::size_t i = 0; i < model_.nodes.size(); ++i)
            for (int child : model_.nodes[i].children) {
                if (child < 0 || static_cast<std::size_t>(child) >= model_.nodes.size())
                    return fail("node " + std::to_string(i) + " has child " + std::to_string(child) +
                                " that does not exist");
                if (parent_node[static_cast<std::size_t>(child)] >= 0)
                    return fail("skin: node " + std::to_string(child) + " has two parents");
                parent_node[static_cast<std::size_t>(child)] = static_cast<int>(i);
            }
        std::map<int, int> joint_of_node;
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            const int node = skin.joints[j];
            if (node < 0 || static_cast<std::size_t>(node) >= model_.nodes.size())
                return fail("skin: joint " + std::to_string(j) + " names node " + std::to_string(node) +
                            " that does not exist");
            // Each node may stand for one joint only, or the map from node to joint would be
            // ambiguous.
            if (!joint_of_node.emplace(node, static_cast<int>(j)).second)
                return fail("skin: node " + std::to_string(node) + " is listed twice");
        }
        std::vector<float> inverse;
        if (skin.inverseBindMatrices >= 0) {
            // One 4 x 4 matrix per joint, in the order of the joint list. Without the accessor the
            // matrices stay at the identity that Joint starts with.
            if (!floats(skin.inverseBindMatrices, 16, "inverse bind matrices", inverse)) return false;
            if (inverse.size() != skin.joints.size() * 16)
                return fail("skin: " + std::to_string(inverse.size() / 16) + " inverse bind matrices for " +
                            std::to_string(skin.joints.size()) + " joints");
        }
        // Parents first: a joint comes after the joint above it, found by walking up the nodes.
        std::vector<int> order;
        // State for visit(): 0 is not reached, 1 is on the current path, 2 is finished.
        std::vector<int> state(skin.joints.size(), 0);
        std::vector<int> parent_joint(skin.joints.size(), -1);
        std::vector<Matrix> root_frame(skin.joints.size(), kIdentity);
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            // Climbs from the joint to the nearest joint above it, or past the top of the tree.
            // Transforms of plain nodes on the way are gathered in `above`, the outer ones on the
            // left: for a node A that holds B that holds the joint, it ends as A * B.
            int up = parent_node[static_cast<std::size_t>(skin.joints[j])];
            Matrix above = kIdentity;
            std::size_t steps = 0;
            while (up >= 0 && !joint_of_node.count(up)) {
                // A path without repeats cannot have more steps than there are nodes, so a longer
                // one runs in a circle of plain nodes.
                if (++steps > model_.nodes.size()) return fail("skin: the joints' nodes form a cycle");
                const std::optional<Matrix> local =
                    local_transform(model_.nodes[static_cast<std::size_t>(up)]);
                if (!local) return fail("skin: a node above the joints has a malformed transform");
                above = multiply(*local, above);
                up = parent_node[static_cast<std::size_t>(up)];
            }
            parent_joint[j] = up >= 0 ? joint_of_node[up] : -1;
            root_frame[j] = above;
        }
        // Climbs from a joint to its root through the parent joints. Meeting a joint that is still
        // on the current path means the parents form a ring. Finished joints are not walked again.
        std::function<bool(int, int)> visit = [&](int j, int depth) {
            if (state[static_cast<std::size_t>(j)] == 2) return true;
            if (state[static_cast<std::size_t>(j)] == 1 || depth > static_cast<int>(skin.joints.size()))
                return fail("skin: the joints form a cycle");
            state[static_cast<std::size_t>(j)] = 1;
            if (parent_joint[static_cast<std::size_t>(j)] >= 0 &&
                !visit(parent_joint[static_cast<std::size_t>(j)], depth + 1))
                return false;
            state[static_cast<std::size_t>(j)] = 2;
            order.push_back(j);
            return true;
        };
        for (std::size_t j = 0; j < skin.joints.size(); ++j)
            if (!visit(static_cast<int>(j), 0)) return false;
        // The skin's joints in file order are what JOINTS_0 names; keep that order and check that
        // parents come first (the drawing walks them once).
        for (std::size_t j = 0; j < skin.joints.size(); ++j)
            if (parent_joint[j] >= static_cast<int>(j))
                return fail("skin: joint " + std::to_string(j) + " comes before its parent");
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            const tinygltf::Node& n = model_.nodes[static_cast<std::size_t>(skin.joints[j])];
            if (!n.matrix.empty())
                return fail("skin: joint \"" + n.name + "\" is placed by a matrix, not moves");
            // Called for its checks only. The three parts are stored separately below, because an
            // animation channel replaces one of them at a time.
            if (!local_transform(n))
                return fail("skin: joint \"" + n.name + "\" has a malformed or non-finite placement");
            Joint joint;
            joint.name = n.name;
            joint.parent = parent_joint[j];
            // The size in the condition skips the loop when the node leaves the value out, and the
            // joint keeps its default: no move, no turn, scale 1.
            for (std::size_t k = 0; k < 3 && n.translation.size() == 3; ++k)
                joint.translation[k] = static_cast<float>(n.translation[k]);
            for (std::size_t k = 0; k < 4 && n.rotation.size() == 4; ++k)
                joint.rotation[k] = static_cast<float>(n.rotation[k]);
            for (std::size_t k = 0; k < 3 && n.scale.size() == 3; ++k)
                joint.scale[k] = static_cast<float>(n.scale[k]);
            if (!inverse.empty())
                std::copy_n(inverse.begin() + static_cast<std::ptrdiff_t>(j * 16), 16,
                            joint.inverse_bind.begin());
            for (std::size_t k = 0; k < 16; ++k)
                joint.root[k] = static_cast<float>(root_frame[j][k]);
            mesh_.skeleton.joints.push_back(std::move(joint));
        }
        return true;
    }

    /// Every animation's channels on the skin's joints (others are ignored) as clips.
    bool animations() {
        std::map<int, int> joint_of_node;
        const tinygltf::Skin& skin = model_.skins.front();
        // The same numbering as in skin(): a joint's number is its place in the skin's list, which
        // is also what JOINTS_0 holds.
        for (std::size_t j = 0; j < skin.joints.size(); ++j)
            joint_of_node[skin.joints[j]] = static_cast<int>(j);
        for (const tinygltf::Animation& animation : model_.animations) {
            SkinClip clip;
            clip.name = animation.name;
            where_ = "animation \"" + animation.name + "\"";
            for (const tinygltf::AnimationChannel& channel : animation.channels) {
                const auto joint = joint_of_node.find(channel.target_node);
                // Channels that move nodes outside the skin are passed over before their sampler
                // is looked at, so a fault in such a channel does not stop the model.
                if (joint == joint_of_node.end()) continue;
                if (channel.sampler < 0 ||
                    static_cast<std::size_t>(channel.sampler) >= animation.samplers.size())
                    return fail(where_ + ": a channel names sampler " + std::to_string(channel.sampler));
                const tinygltf::AnimationSampler& sampler =
                    animation.samplers[static_cast<std::size_t>(channel.sampler)];
                ClipChannel out;
                out.joint = joint->second;
                int width = 3;
                if (channel.target_path == "translation") {
                    out.path = ClipChannel::Path::kTranslation;
                } else if (channel.target_path == "rotation") {
                    out.path = ClipChannel::Path::kRotation;
                    width = 4;
                } else if (channel.target_path == "scale") {
                    out.path = ClipChannel::Path::kScale;
                } else {
                    // Other targets, such as morph weights, have no place in ClipChannel.
                    continue;
                }
                // A missing interpolation means linear. Cubic splines are refused because they
                // store tangents beside each value, three entries per key instead of one.
                if (sampler.interpolation == "STEP")
                    out.step = true;
                else if (!sampler.interpolation.empty() && sampler.interpolation != "LINEAR")
                    return fail(where_ + ": " + sampler.interpolation + " keys are not supported");
                if (!floats(sampler.input, 1, "key times", out.times) ||
                    !floats(sampler.output, width, "key values", out.values))
                    return false;
                // At least one key is needed, as the clip's length comes from the last time. Two
                // rotation keys need 2 * 4 = 8 values, two translation keys 2 * 3 = 6.
                if (out.times.empty() ||
                    out.values.size() != out.times.size() * static_cast<std::size_t>(width))
                    return fail(where_ + ": key times and values differ in count");
                // Equal neighbours pass: 0, 0.5, 0.5, 1 is accepted, while 0, 0.5, 0.4 is refused.
                // The last time is therefore the greatest.
                for (std::size_t k = 0; k < out.times.size(); ++k)
                    if (out.times[k] < 0.0f || (k > 0 && out.times[k] < out.times[k - 1]))
                        return fail(where_ + ": key times do not rise");
                // The longest channel sets the clip's length: channels ending at 1.2 and 2.0
                // seconds give 2.0.
                clip.length = std::max(clip.length, out.times.back());
                clip.channels.push_back(std::move(out));
            }
            // Added even when none of its channels moved a joint; such a clip has no channels and
            // a length of 0.
            mesh_.skeleton.clips.push_back(std::move(clip));
        }
        return true;
    }

    // Finds or makes the part for a role and material, so that primitives sharing both are drawn
    // as one. The pointer it hands out holds only until the next part is added, since the vector
    // may then move; primitive() uses it within one call.
    bool part_for(int material, const std::string& role, Vector3 pivot, MeshPart*& out) {
        const auto key = std::make_pair(role, material);
        if (auto it = parts_.find(key); it != parts_.end()) {
            out = &mesh_.parts[it->second];
            return true;
        }
        MeshPart part;
        part.role = role;
        part.pivot = pivot;
        // A primitive without a material keeps MeshPart's defaults: white, coloured by the
        // material, slot 0.
        if (material >= 0) {
            if (static_cast<std::size_t>(material) >= model_.materials.size())
                return fail(where_ + ": material " + std::to_string(material) + " does not exist");
            const tinygltf::Material& mat = model_.materials[static_cast<std::size_t>(material)];
            const std::vector<double>& factor = mat.pbrMetallicRoughness.baseColorFactor;
            if (factor.size() == 4) {
                for (double v : factor)
                    if (!std::isfinite(v))
                        return fail("material \"" + mat.name + "\" has a non-finite colour");
                part.tint = Color{static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                                  static_cast<float>(factor[2]), static_cast<float>(factor[3])};
            }
            // The name decides first and the extras may overrule it: a material called "paint"
            // takes the renderer's colour, another one its own tint, unless `uses_material` in the
            // extras is a boolean that says otherwise.
            part.uses_material = mat.name == "paint";
            if (mat.extras.IsObject()) {
                if (mat.extras.Has("uses_material") && mat.extras.Get("uses_material").IsBool())
                    part.uses_material = mat.extras.Get("uses_material").Get<bool>();
                if (mat.extras.Has("material_slot")) {
                    const tinygltf::Value& slot = mat.extras.Get("material_slot");
                    // A slot that is given but is no whole number from 0 to 15 fails the model; a
                    // missing one leaves slot 0.
                    if (!slot.IsInt() || slot.Get<int>() < 0 || slot.Get<int>() > kMaxMaterialSlot)
                        return fail("material \"" + mat.name + "\" has a material_slot that is not 0 to " +
                                    std::to_string(kMaxMaterialSlot));
                    part.material_slot = slot.Get<int>();
                }
            }
        }
        // Stores the place in the vector, not a pointer, so the entry stays valid when the vector
        // grows. It is taken before the part is added and thus equals its index.
        parts_.emplace(key, mesh_.parts.size());
        mesh_.parts.push_back(std::move(part));
        out = &mesh_.parts.back();
        return true;
    }

    const tinygltf::Model& model_;
    MeshData& mesh_;
    // Place in mesh_.parts by role and material index, with -1 for no material.
    std::map<std::pair<std::string, int>, std::size_t> parts_;
    std::string where_;
    std::string error_;
    std::size_t total_vertices_ = 0;
    std::size_t node_visits_ = 0;
    bool skinned_ = false;  ///< the node being read carries the skin
};

}  // namespace

// Parses a glTF text or .glb held in memory and flattens it. Side files are looked for in
// `folder`. Nothing is returned on failure, with the reason in `error`; the half-built mesh is
// dropped.
std::optional<MeshData> load_model_bytes(std::string_view bytes, const fs::path& folder, std::string name,
                                         std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (bytes.size() > kMaxModelBytes) {
        error = "larger than " + std::to_string(kMaxModelBytes >> 20) + " MiB";
        return std::nullopt;
    }
    // The callbacks keep a pointer to this object, so it has to live until parsing ends.
    FolderFiles files{folder};
    tinygltf::TinyGLTF gltf;
    gltf.SetFsCallbacks(
        {&FolderFiles::exists, &FolderFiles::expand, &FolderFiles::read, &FolderFiles::write, &files});
    gltf.SetImageLoader(&skip_image, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // A .glb starts with these four letters; other content is handed to the text parser, whatever
    // the file was called.
    const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
    if (binary) {
        std::uint32_t declared = 0;
        // The header is 12 bytes long: the mark, the version and, at byte 8, the length of the
        // whole file. A 500-byte file whose header gives 800 is refused here with both numbers;
        // bytes beyond the given length are allowed.
        if (bytes.size() >= 12) std::memcpy(&declared, bytes.data() + 8, 4);
        if (bytes.size() < 12 || declared > bytes.size()) {
            error = "truncated .glb: " + std::to_string(bytes.size()) + " bytes of the " +
                    std::to_string(declared) + " its header gives";
            return std::nullopt;
        }
    }
    bool ok = false;
    try {
        if (binary)
            ok = gltf.LoadBinaryFromMemory(&model, &err, &warn,
                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<unsigned int>(bytes.size()), folder.string());
        else
            ok = gltf.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                          static_cast<unsigned int>(bytes.size()), folder.string());
    } catch (const std::exception& e) {
        // An exception from the parser becomes an ordinary failed load with its text as the
        // message.
        err = e.what();
        ok = false;
    }
    if (!ok) {
        // The parser may quote the file in its message, so the text is cleaned and put on one
        // line.
        error = one_line(binary ? err : (err.empty() ? std::string("not a glTF model") : err));
        return std::nullopt;
    }
    MeshData mesh;
    mesh.name = std::move(name);
    Flattener flattener(model, mesh);
    if (!flattener.run(error)) return std::nullopt;
    // Last, because the box is taken from the finished, transformed positions.
    fit_bounds(mesh);
    return mesh;
}

// Measures the file before reading it, so one above the limit is not loaded into memory. The
// file's own folder becomes the one its side files may come from.
std::optional<MeshData> load_model_file(const fs::path& path, std::string name, std::string& error) {
    std::error_code code;
    const auto size = fs::file_size(path, code);
    if (code) {
        error = "cannot read the file (" + code.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxModelBytes) {
        error = "larger than " + std::to_string(kMaxModelBytes >> 20) + " MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Fails when the file did not open or gives fewer bytes than measured. An empty file passes,
    // as zero bytes are asked for, and is reported by load_model_bytes().
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return load_model_bytes(bytes, path.parent_path(), std::move(name), error);
}

}  // namespace hw::view
