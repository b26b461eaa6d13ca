// Reading glTF models: embedded, side-file and binary buffers, node transforms, materials and
// wheels, and one clear error line with the placeholder for every kind of bad file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/view/mesh_library.h"
#include "engine/view/model_loader.h"

namespace hw::view {
namespace {

namespace fs = std::filesystem;

/// Keeps every line written to a log.
class LineSink final : public LogSink {
public:
    // Only errors are kept, so an empty list says nothing about warnings or other levels.
    void write(LogLevel level, std::string_view text) override {
        if (level == LogLevel::kError) errors.emplace_back(text);
    }
    std::vector<std::string> errors;
};

/// A fresh folder for model files, removed afterwards.
class ModelFolder {
public:
    // The path is made of suite, test and process id, so it needs a running test: outside one,
    // current_test_info gives null. Two folders alive in the same test would share a path, and the
    // second would wipe the first. The loops below therefore create one per pass, which is removed
    // before the next pass starts.
    ModelFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("harvelwind-models-" + std::string(info->test_suite_name()) +
                                             "-" + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "models");
    }
    ~ModelFolder() { fs::remove_all(root_); }
    void write(const std::string& relative, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before a loader opens the file. Paths start at the root and not at models, which
        // lets a test put a file beside the models folder.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    fs::path models() const { return root_ / "models"; }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// Turns three bytes into four digits of six bits each and pads a short last group: "Man" gives
// "TWFu", and "M" alone gives "TQ==".
std::string base64(const std::string& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The casts to unsigned matter: a negative char would otherwise fill the higher bits with
        // ones and spoil the neighbouring digits. Bytes past the end count as zero.
        const std::uint32_t chunk =
            (static_cast<std::uint8_t>(bytes[i]) << 16) |
            (i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) << 8 : 0) |
            (i + 2 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 2]) : 0);
        out += kDigits[(chunk >> 18) & 63];
        out += kDigits[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[chunk & 63] : '=';
    }
    return out;
}

/// A one-triangle model: positions, normals and 16-bit indices in one buffer, one node.
struct TriangleModel {
    // Three corners in the floor plane: the origin, one metre along x and one metre along z.
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<float> normals = {0, 1, 0, 0, 1, 0, 0, 1, 0};
    // This order faces up: the edge along z crossed with the edge along x gives +y, which agrees
    // with the normals.
    std::vector<std::uint16_t> indices = {0, 2, 1};
    std::string buffer_uri;             // empty: embedded as base64; "": none (for .glb)
    bool glb = false;                   // the buffer is the .glb's binary chunk
    std::string node = R"("mesh": 0)";  // the members of the mesh's node
    std::string extra_nodes;            // more nodes after it (indices from 1)
    std::string root_nodes = "[0]";     // the scene's nodes
    std::string material = R"({"name": "paint"})";
    int mode = 4;

    // Lays the arrays out in the order json() describes. By default that is 36 bytes of positions,
    // 36 of normals and 6 of indices, 78 in all, padded to 80. A test that changes an array
    // changes this layout too.
    std::string bin() const {
        std::string out(reinterpret_cast<const char*>(positions.data()), positions.size() * 4);
        out.append(reinterpret_cast<const char*>(normals.data()), normals.size() * 4);
        out.append(reinterpret_cast<const char*>(indices.data()), indices.size() * 2);
        while (out.size() % 4)
            out += '\0';
        return out;
    }
    // Offsets and counts are worked out from the arrays, so a test can spoil one value or add an
    // index and the rest of the file still fits. By default the views start at 0, 36 and 72. The
    // index view keeps its true length of 6; only the buffer's length includes the padding.
    std::string json() const {
        const std::string data = bin();
        const std::size_t p = positions.size() * 4, n = normals.size() * 4, i = indices.size() * 2;
        std::string buffer = R"({"byteLength": )" + std::to_string(data.size());
        // In a .glb, a first buffer without a uri stands for the binary chunk, so the member is
        // left out there.
        if (!glb)
            buffer +=
                R"(, "uri": ")" +
                (buffer_uri.empty() ? "data:application/octet-stream;base64," + base64(data) : buffer_uri) +
                "\"";
        buffer += "}";
        return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": )" + root_nodes +
               R"(}], "nodes": [{)" + node + "}" + extra_nodes +
               R"(], "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0, "mode": )" +
               std::to_string(mode) + R"(}]}], "materials": [)" + material +
               R"(], "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
               std::to_string(positions.size() / 3) +
               R"(, "type": "VEC3"}, {"bufferView": 1, "componentType": 5126, "count": )" +
               std::to_string(normals.size() / 3) +
               R"(, "type": "VEC3"}, {"bufferView": 2, "componentType": 5123, "count": )" +
               std::to_string(indices.size()) +
               R"(, "type": "SCALAR"}], "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": )" +
               std::to_string(p) + R"(}, {"buffer": 0, "byteOffset": )" + std::to_string(p) +
               R"(, "byteLength": )" + std::to_string(n) + R"(}, {"buffer": 0, "byteOffset": )" +
               std::to_string(p + n) + R"(, "byteLength": )" + std::to_string(i) + R"(}], "buffers": [)" +
               buffer + "]}";
    }
    /// The model as a .glb: header, JSON chunk, binary chunk.
    std::string glb_bytes() const {
        // Works on a copy, since the method is const and json() has to see the flag set.
        TriangleModel binary = *this;
        binary.glb = true;
        std::string text = binary.json();
        // Chunks of a .glb must end on a multiple of four bytes. JSON is filled up with spaces,
        // which a parser skips; the binary data is already padded by bin().
        while (text.size() % 4)
            text += ' ';
        const std::string data = bin();
        auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
        // The total counts the 12-byte header and 8 bytes of length and type before each of the
        // two chunks. The type "BIN" ends in a zero byte, so its string is built with an explicit
        // length that keeps it.
        return "glTF" + u32(2) + u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + data.size())) +
               u32(static_cast<std::uint32_t>(text.size())) + "JSON" + text +
               u32(static_cast<std::uint32_t>(data.size())) + std::string("BIN\0", 4) + data;
    }
};

/// Loads `name` through a library over `folder`, keeping its error lines.
struct Loaded {
    Loaded(const fs::path& folder, std::string_view name) : library(folder.string(), &log) {
        // The sink is attached before the mesh is asked for, because loading happens in that call
        // and its error line would otherwise be missed.
        log.add_sink(sink);
        mesh = &library.mesh(name);
    }
    // The library receives the log's address, so the log has to stay declared before it.
    Log log;
    std::shared_ptr<LineSink> sink = std::make_shared<LineSink>();
    MeshLibrary library;
    // Points at the mesh the library returned by reference, so use it only while this object
    // lives.
    const MeshData* mesh = nullptr;
};

// Reads vertex i from a flat x, y, z array without a bounds check.
Vector3 at(const std::vector<float>& v, std::size_t i) {
    return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

TEST(ModelLoader, EmbeddedSideFileAndBinaryBuffersGiveTheSameMesh) {
    ModelFolder folder;
    TriangleModel embedded;
    folder.write("models/embedded.gltf", embedded.json());
    TriangleModel side;
    // The name is relative to the model's own folder, where the buffer is written next to it.
    side.buffer_uri = "side.bin";
    folder.write("models/side.gltf", side.json());
    folder.write("models/side.bin", side.bin());
    folder.write("models/packed.glb", TriangleModel{}.glb_bytes());
    for (std::string_view name : {"embedded", "side", "packed"}) {
        SCOPED_TRACE(std::string(name));
        Loaded loaded(folder.models(), name);
        EXPECT_TRUE(loaded.sink->errors.empty()) << loaded.sink->errors.front();
        ASSERT_FALSE(loaded.mesh->placeholder);
        ASSERT_EQ(loaded.mesh->parts.size(), 1u);
        const MeshPart& part = loaded.mesh->parts.front();
        // Exact equality is fair here: the floats travel as raw bytes and the node has no
        // transform that could round them.
        EXPECT_EQ(part.positions, embedded.positions);
        EXPECT_EQ(part.normals, embedded.normals);
        // The file holds 16-bit indices and the mesh 32-bit ones; the order must survive the
        // widening.
        EXPECT_EQ(part.indices, (std::vector<std::uint32_t>{0, 2, 1}));
        EXPECT_EQ(loaded.mesh->bounds_max.x, 1.0f);
        EXPECT_EQ(loaded.mesh->bounds_max.z, 1.0f);
    }
}

TEST(ModelLoader, NodeTransformsAreFlattenedAndMirrorsKeepTheWinding) {
    ModelFolder folder;
    // The parent mirrors x and lifts by 2, while the child carries the mesh and moves it 3 along
    // z. The child's transform applies first: corner (1, 0, 0) becomes (1, 0, 3) and then (-1, 2,
    // 3), and corner (0, 0, 1) ends at (0, 2, 4).
    TriangleModel mirrored;
    mirrored.node = R"("name": "mirror", "translation": [0, 2, 0], "scale": [-1, 1, 1], "children": [1])";
    mirrored.extra_nodes =
        R"(, {"name": "tilted", "mesh": 0, "rotation": [0, 0, 0, 1], "translation": [0, 0, 3]})";
    folder.write("models/mirrored.gltf", mirrored.json());
    Loaded loaded(folder.models(), "mirrored");
    ASSERT_FALSE(loaded.mesh->placeholder) << loaded.sink->errors.front();
    const MeshPart& part = loaded.mesh->parts.front();
    ASSERT_EQ(part.vertex_count(), 3u);
    EXPECT_EQ(at(part.positions, 1).x, -1.0f);
    EXPECT_EQ(at(part.positions, 1).y, 2.0f);
    EXPECT_EQ(at(part.positions, 2).z, 4.0f);
    // A mirror reverses the winding. With the file's order 0, 2, 1 the moved corners would give a
    // face pointing down, so the loader has to exchange two indices. Reading the corners through
    // the index list accepts whichever two it exchanges.
    const Vector3 a = at(part.positions, part.indices[0]);
    const Vector3 face =
        cross(at(part.positions, part.indices[1]) - a, at(part.positions, part.indices[2]) - a);
    EXPECT_GT(dot(face, Vector3::kUp), 0.0f) << "the mirror turned the triangle over";
    EXPECT_NEAR(at(part.normals, 0).y, 1.0f, 1e-6f);
}

TEST(ModelLoader, MaterialsDecideWhoTakesTheRenderersColour) {
    struct Case {
        const char* material;
        bool uses_material;
        int slot;
        float red;
    };
    // Without a base colour a material takes the renderer's colour in slot 0; with one it keeps
    // its own. The extras override this in both directions and can choose the slot. The first and
    // last rows share a name, so it is the flag that makes the difference.
    const Case cases[] = {
        {R"({"name": "paint"})", true, 0, 1.0f},
        {R"({"name": "glass", "pbrMetallicRoughness": {"baseColorFactor": [0.25, 0.5, 0.75, 1]}})", false, 0,
         0.25f},
        {R"({"name": "cloth", "extras": {"uses_material": true, "material_slot": 2}})", true, 2, 1.0f},
        {R"({"name": "paint", "extras": {"uses_material": false}})", false, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        ModelFolder folder;
        TriangleModel model;
        model.material = c.material;
        folder.write("models/m.gltf", model.json());
        Loaded loaded(folder.models(), "m");
        ASSERT_FALSE(loaded.mesh->placeholder) << loaded.sink->errors.front();
        const MeshPart& part = loaded.mesh->parts.front();
        EXPECT_EQ(part.uses_material, c.uses_material);
        EXPECT_EQ(part.material_slot, c.slot);
        EXPECT_EQ(part.tint.r, c.red);
    }
}

TEST(ModelLoader, WheelNodesGiveTheirMeshesARoleAndAPivot) {
    ModelFolder folder;
    TriangleModel car;
    // Node 0 is the body and node 1 the wheel. The wheel node has no mesh itself; its child, node
    // 2, does, and has to inherit the role and pivot from it.
    car.root_nodes = "[0, 1]";
    car.extra_nodes =
        R"(, {"name": "wheel_fr", "translation": [0.8, 0.3, 1.4], "children": [2]}, {"name": "tyre", "mesh": 0})";
    folder.write("models/car.gltf", car.json());
    Loaded loaded(folder.models(), "car");
    ASSERT_FALSE(loaded.mesh->placeholder) << loaded.sink->errors.front();
    ASSERT_EQ(loaded.mesh->parts.size(), 2u);
    EXPECT_EQ(loaded.mesh->parts[0].role, "");
    const MeshPart& wheel = loaded.mesh->parts[1];
    EXPECT_EQ(wheel.role, "wheel_fr");
    EXPECT_FLOAT_EQ(wheel.pivot.x, 0.8f);
    EXPECT_FLOAT_EQ(wheel.pivot.y, 0.3f);
    EXPECT_FLOAT_EQ(wheel.pivot.z, 1.4f);
    // Positions stay in the model's space and are not relative to the pivot: corner x = 1 plus the
    // node's 0.8 gives 1.8.
    EXPECT_FLOAT_EQ(at(wheel.positions, 1).x, 1.8f);
}

TEST(ModelLoader, BadFilesGiveThePlaceholderAndOneLineNamingTheFileAndTheFault) {
    // One way to spoil a model: write puts the file in place, and says is a piece of text the
    // error line must contain.
    struct Case {
        const char* label;
        std::function<void(const ModelFolder&)> write;
        const char* says;
    };
    const Case cases[] = {
        {"not glTF", [](const ModelFolder& f) { f.write("models/bad.gltf", "this is not a model"); },
         "bad.gltf"},
        {"empty", [](const ModelFolder& f) { f.write("models/bad.gltf", ""); }, "the file is empty"},
        {"garbage bytes",
         [](const ModelFolder& f) { f.write("models/bad.gltf", std::string("\xff\x01\x9b[2J\xc3(\x07", 9)); },
         "bad.gltf"},
        {"truncated .glb",
         [](const ModelFolder& f) {
             // The header still states the full length, so the file ends earlier than it promises.
             const std::string glb = TriangleModel{}.glb_bytes();
             f.write("models/bad.glb", glb.substr(0, glb.size() - 20));
         },
         "truncated .glb"},
        {"NaN vertex",
         [](const ModelFolder& f) {
             TriangleModel m;
             // Element 4 is the y of vertex 1, hence the 1 in the message. A NaN can get this far
             // because the buffer is base64 bytes; JSON has no number for it.
             m.positions[4] = std::nanf("");
             f.write("models/bad.gltf", m.json());
         },
         "positions 1 is not a finite number"},
        {"infinite normal",
         [](const ModelFolder& f) {
             TriangleModel m;
             m.normals[0] = INFINITY;
             f.write("models/bad.gltf", m.json());
         },
         "normals 0 is not a finite number"},
        {"index out of range",
         [](const ModelFolder& f) {
             TriangleModel m;
             m.indices = {0, 2, 7};
             f.write("models/bad.gltf", m.json());
         },
         "index 7 out of range (3 vertices)"},
        {"half a triangle",
         [](const ModelFolder& f) {
             TriangleModel m;
             // The accessor's count follows the array, so the data is complete and only the number
             // of indices is wrong.
             m.indices = {0, 2, 1, 0};
             f.write("models/bad.gltf", m.json());
         },
         "4 indices are not whole triangles"},
        {"missing .bin",
         [](const ModelFolder& f) {
             TriangleModel m;
             m.buffer_uri = "gone.bin";
             f.write("models/bad.gltf", m.json());
         },
         "gone.bin"},
        {"side file outside the models folder",
         [](const ModelFolder& f) {
             TriangleModel m;
             m.buffer_uri = "../outside.bin";
             // The file really exists, so a loader that followed the path would read a good model
             // and fail this case.
             f.write("outside.bin", m.bin());
             f.write("models/bad.gltf", m.json());
         },
         "outside.bin"},
        {"no triangles",
         [](const ModelFolder& f) {
             TriangleModel m;
             // In glTF, mode 0 draws points, while the default 4 draws triangles.
             m.mode = 0;
             f.write("models/bad.gltf", m.json());
         },
         "no triangles"},
        {"node cycle",
         [](const ModelFolder& f) {
             TriangleModel m;
             // Node 0 has node 1 as a child and node 1 has node 0, so a walk without a depth limit
             // would not end.
             m.node = R"("mesh": 0, "children": [1])";
             m.extra_nodes = R"(, {"children": [0]})";
             f.write("models/bad.gltf", m.json());
         },
         "nested deeper"},
        {"nodes shared without end",
         [](const ModelFolder& f) {
             TriangleModel m;
             // Nodes 0 to 29 each list the next node twice, so the mesh in node 30 is reached
             // along 2 to the power of 30 paths, over a billion. There is no cycle and the chain
             // is just 31 nodes long, so it takes a limit on visits to stop the walk.
             m.node = R"("children": [1, 1])";
             std::string nodes;
             for (int i = 1; i < 30; ++i)
                 nodes += R"(, {"children": [)" + std::to_string(i + 1) + ", " + std::to_string(i + 1) + "]}";
             m.extra_nodes = nodes + R"(, {"mesh": 0})";
             f.write("models/bad.gltf", m.json());
         },
         "node visits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ModelFolder folder;
        // The file must be in place first, since Loaded reads it in its constructor.
        c.write(folder);
        Loaded loaded(folder.models(), "bad");
        EXPECT_TRUE(loaded.mesh->placeholder);
        EXPECT_EQ(loaded.mesh->name, "bad");
        ASSERT_EQ(loaded.sink->errors.size(), 1u);
        const std::string& line = loaded.sink->errors.front();
        EXPECT_NE(line.find("mesh \"bad\""), std::string::npos) << line;
        // The cut-off extension matches both .gltf and .glb.
        EXPECT_NE(line.find("models/bad.gl"), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // The bytes of a broken file may end up in the message; control characters or bytes
        // outside ASCII must not reach the log as they are.
        for (const char ch : line) {
            // Where char is signed, 0xff would compare as -1, so the range check uses the unsigned
            // value.
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << "a raw byte " << int(byte) << " in: " << line;
        }
        // The same address shows that the placeholder is kept as the result for this name, so the
        // file is not read and reported again.
        EXPECT_EQ(&loaded.library.mesh("bad"), loaded.mesh);
        EXPECT_EQ(loaded.sink->errors.size(), 1u) << "a second look logs again";
    }
}

TEST(ModelLoader, EveryCutAndEveryFlippedByteOfAModelIsReadOrRefusedCleanly) {
    const std::string glb = TriangleModel{}.glb_bytes();
    const std::string text = TriangleModel{}.json();
    int refused = 0, read = 0;
    // Either outcome is accepted for damaged input, but a refusal must give a reason and a mesh
    // must have its indices in range. The ASSERT leaves just this lambda, so the remaining inputs
    // are still tried.
    auto attempt = [&](const std::string& bytes) {
        std::string error;
        const std::optional<MeshData> mesh = load_model_bytes(bytes, fs::temp_directory_path(), "m", error);
        if (!mesh) {
            ++refused;
            EXPECT_FALSE(error.empty());
            return;
        }
        ++read;
        for (const MeshPart& part : mesh->parts)
            for (std::uint32_t index : part.indices)
                ASSERT_LT(index, part.vertex_count());
    };
    // Starts with no bytes at all and stops one short of the whole file.
    for (std::size_t cut = 0; cut < glb.size(); ++cut)
        attempt(glb.substr(0, cut));
    // The JSON form is cut at every seventh length.
    for (std::size_t cut = 0; cut < text.size(); cut += 7)
        attempt(text.substr(0, cut));
    for (std::size_t i = 0; i < glb.size(); ++i) {
        std::string flipped = glb;
        // XOR with a non-zero value changes the byte whatever it was, and one byte is changed per
        // attempt.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
        attempt(flipped);
    }
    // Together the two counts rule out a loader that refuses everything and one that accepts
    // everything.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0) << "flips inside the vertex data still read";
}

TEST(MeshLibrary, KnowsPrimitivesAndModelFilesAndRefusesPathsOutOfItsFolder) {
    ModelFolder folder;
    folder.write("models/crate.gltf", TriangleModel{}.json());
    folder.write("models/Barrel.glb", TriangleModel{}.glb_bytes());
    // A readable model just outside the folder, so "../secret" is refused for its path and not
    // because nothing is there.
    folder.write("secret.gltf", TriangleModel{}.json());
    Log log;
    auto sink = std::make_shared<LineSink>();
    log.add_sink(sink);
    MeshLibrary library(folder.models().string(), &log);
    EXPECT_TRUE(library.known("cube"));
    EXPECT_TRUE(library.known("crate"));
    EXPECT_TRUE(library.known("Barrel"));
    // Models go by file name without extension, so "crate.gltf" is unknown although "crate" is
    // known.
    for (std::string_view name : {"tower", "", "../secret", "/etc/passwd", ".hidden", "crate.gltf"})
        EXPECT_FALSE(library.known(name)) << name;
    EXPECT_TRUE(library.mesh("../secret").placeholder);
    EXPECT_TRUE(library.mesh("tower").placeholder);
    EXPECT_FALSE(library.mesh("crate").placeholder);
    // Primitives are kept too: asking twice gives the same object.
    EXPECT_EQ(&library.mesh("cube"), &library.mesh("cube"));
    // One line each for "../secret" and "tower" from mesh(). The calls to known() add none, even
    // for the names they refuse.
    EXPECT_EQ(sink->errors.size(), 2u);
    // The log is optional: with null the placeholder still comes back.
    MeshLibrary quiet(folder.models().string(), nullptr);
    EXPECT_TRUE(quiet.mesh("tower").placeholder);
}

}  // namespace
}  // namespace hw::view
