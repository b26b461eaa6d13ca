// The bundled models: every one loads whole, the cars' wheels match their vehicle templates.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include <unistd.h>

#include "engine/view/mesh_library.h"

namespace hw::view {
namespace {

namespace fs = std::filesystem;

// Loads the models under the content folder through a MeshLibrary and checks them in three ways.
// The first test walks the files on disk and checks the geometry of each model, the second
// compares the cars' wheel pivots with the sizes in the vehicle templates, and the third runs the
// generator script and compares its output with the stored files byte for byte. The two loading
// tests share the Bundled fixture, whose sink gathers the loader's error lines, so a failed load
// can be reported with its cause.
const fs::path kContent = fs::path(HARVELWIND_SOURCE_DIR) / "content";

class ErrorLines final : public LogSink {
public:
    void write(LogLevel level, std::string_view text) override {
        // The text arrives as a view, so the vector builds its own string to keep it beyond the
        // call.
        if (level == LogLevel::kError) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

/// A library over the bundled models folder with its error lines.
struct Bundled {
    Bundled() { log.add_sink(errors); }
    // The log is declared before the library that holds its address, so it is built first and
    // destroyed last.
    Log log;
    std::shared_ptr<ErrorLines> errors = std::make_shared<ErrorLines>();
    MeshLibrary library{(kContent / "models").string(), &log};
};

// Models that must exist. Files beyond this list are still loaded and checked, because the main
// loop walks the folder and not the list.
const char* const kModelNames[] = {
    "car",  "car sedan", "car hatch", "car pickup", "car racer", "police car", "sign",     "lamp",
    "gate", "flag",      "door",      "barrier",    "splash",    "lightbar",   "building", "house",
    "tree", "character", "coin",      "container",  "crate",     "boat",       "bollard"};

TEST(BundledModels, EveryModelLoadsWholeWithUnitNormalsAndIndicesInRange) {
    std::set<std::string> on_disk;
    for (const auto& entry : fs::directory_iterator(kContent / "models"))
        if (entry.path().extension() == ".gltf" || entry.path().extension() == ".glb")
            on_disk.insert(entry.path().stem().string());
    // The walk over the folder cannot notice a deleted model, so the required names are looked up
    // separately.
    for (const char* name : kModelNames)
        EXPECT_TRUE(on_disk.count(name)) << name << " has no file";
    // One library serves all the models, so an error logged for one of them is still there for the
    // last check of the test.
    Bundled b;
    for (const std::string& name : on_disk) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(b.library.known(name));
        const MeshData& mesh = b.library.mesh(name);
        ASSERT_FALSE(mesh.placeholder) << (b.errors->lines.empty() ? "" : b.errors->lines.back());
        ASSERT_FALSE(mesh.parts.empty());
        bool any_material = false;
        for (const MeshPart& part : mesh.parts) {
            any_material = any_material || part.uses_material;
            ASSERT_EQ(part.positions.size(), part.normals.size());
            ASSERT_FALSE(part.indices.empty());
            for (std::uint32_t index : part.indices)
                ASSERT_LT(index, part.vertex_count());
            // Normals are a flat run of x, y, z, so each step of three takes one vertex.
            for (std::size_t i = 0; i < part.normals.size(); i += 3)
                ASSERT_NEAR(std::hypot(part.normals[i], part.normals[i + 1], part.normals[i + 2]), 1.0, 1e-4);
        }
        // The tree may have fixed colours throughout; other models need at least one part that
        // takes the scene's material.
        EXPECT_TRUE(any_material || name == "tree") << "nothing takes the scene's material";
        // The comparisons are strict, so a model that is flat along an axis fails.
        EXPECT_LT(mesh.bounds_min.x, mesh.bounds_max.x);
        EXPECT_LT(mesh.bounds_min.y, mesh.bounds_max.y);
        EXPECT_LT(mesh.bounds_min.z, mesh.bounds_max.z);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(b.errors->lines.empty()) << b.errors->lines.front();
}

/// A car model and the vehicle template that drives it ("" for the map's parked and police cars).
struct CarCase {
    const char* model;
    const char* vehicle_template;
};

TEST(BundledModels, CarsHaveFourWheelsWhereTheirVehicleHasThem) {
    const CarCase cases[] = {{"car sedan", "Car Sedan"},
                             {"car hatch", "Car Hatch"},
                             {"car pickup", "Car Pickup"},
                             {"car racer", "Car Racer"},
                             {"car", ""},
                             {"police car", ""}};
    Bundled b;
    for (const CarCase& c : cases) {
        SCOPED_TRACE(c.model);
        const MeshData& mesh = b.library.mesh(c.model);
        ASSERT_FALSE(mesh.placeholder);
        // Keyed by role: a second part with the same role is still checked for centring, but
        // emplace keeps the first part as that wheel's entry.
        std::map<std::string, const MeshPart*> wheels;
        bool painted_body = false, fixed_colour = false;
        for (const MeshPart& part : mesh.parts) {
            if (part.role.empty()) {
                painted_body = painted_body || (part.uses_material && part.material_slot == 0);
                fixed_colour = fixed_colour || !part.uses_material;
                continue;
            }
            EXPECT_FALSE(part.uses_material) << part.role;
            wheels.emplace(part.role, &part);
            // The tyre is centred on its pivot, or it wobbles when it spins.
            float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
            // The remainder picks the axis: element 4 is the y of vertex 1.
            for (std::size_t i = 0; i < part.positions.size(); ++i) {
                lo[i % 3] = std::min(lo[i % 3], part.positions[i]);
                hi[i % 3] = std::max(hi[i % 3], part.positions[i]);
            }
            // Only y and z are compared. The axle runs along x, so an offset in x does not make
            // the wheel wobble.
            EXPECT_NEAR((lo[1] + hi[1]) / 2, part.pivot.y, 1e-3f) << part.role;
            EXPECT_NEAR((lo[2] + hi[2]) / 2, part.pivot.z, 1e-3f) << part.role;
        }
        EXPECT_TRUE(painted_body) << "the body takes the paint";
        EXPECT_TRUE(fixed_colour) << "glass and lamps keep their colour";
        ASSERT_EQ(wheels.size(), 4u);
        // Four entries and these four names together leave no room for another role, and the
        // lookups below cannot insert a null pointer.
        for (const char* role : {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"})
            ASSERT_TRUE(wheels.count(role)) << role;
        const Vector3 fl = wheels["wheel_fl"]->pivot, fr = wheels["wheel_fr"]->pivot;
        const Vector3 rl = wheels["wheel_rl"]->pivot, rr = wheels["wheel_rr"]->pivot;
        // Left is negative x and front is positive z.
        EXPECT_LT(fl.x, 0.0f);
        EXPECT_GT(fr.x, 0.0f);
        EXPECT_GT(fl.z, 0.0f);
        EXPECT_LT(rl.z, 0.0f);
        EXPECT_FLOAT_EQ(fl.y, rr.y);
        EXPECT_LT(fl.y, (mesh.bounds_min.y + mesh.bounds_max.y) / 2);
        // Cars without a template stop here, with their wheels checked for place but not for size.
        if (!*c.vehicle_template) continue;
        std::ifstream file(kContent / "templates" / (std::string(c.vehicle_template) + ".json"));
        // The controller is expected as the template's first script; with another script in front
        // the class check ends the test.
        const nlohmann::json vehicle = nlohmann::json::parse(file)["object"]["scripts"][0];
        ASSERT_EQ(vehicle["class"], "VehicleController");
        EXPECT_NEAR(fr.x - fl.x, vehicle["track_width"].get<float>(), 1e-3f);
        EXPECT_NEAR(rr.x - rl.x, vehicle["track_width"].get<float>(), 1e-3f);
        EXPECT_NEAR(fl.z - rl.z, vehicle["wheel_base"].get<float>(), 1e-3f);
        // A wheel's centre lies one radius above the lowest point of the model: with the floor at
        // 0 and a pivot at 0.3, the radius may be 0.28 to 0.32.
        EXPECT_NEAR(fl.y - mesh.bounds_min.y, vehicle["wheel_radius"].get<float>(), 0.02f)
            << "tyres reach the floor";
    }
}

std::string file_bytes(const fs::path& path) {
    // Binary mode keeps line endings as stored. A file that cannot be opened gives an empty
    // string, which then differs from any generated file with content.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BundledModels, TheGeneratorWritesTheCommittedFilesAgain) {
    // The process id keeps test runs at the same time out of each other's folder, and clearing it
    // first removes leftovers that would count as written.
    const fs::path out = fs::temp_directory_path() / ("harvelwind-make-models-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = "python3 '" +
                                (fs::path(HARVELWIND_SOURCE_DIR) / "scripts/make-models").string() +
                                "' --out '" + out.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
        written.insert(entry.path().filename().string());
        EXPECT_EQ(file_bytes(entry.path()), file_bytes(kContent / "models" / entry.path().filename()))
            << entry.path().filename() << " differs from what scripts/make-models writes";
    }
    // The loop above finds changed or unstored output; this one finds stored .gltf files that the
    // script no longer writes. Other file types are passed over.
    for (const auto& entry : fs::directory_iterator(kContent / "models")) {
        if (entry.path().extension() != ".gltf") continue;
        EXPECT_TRUE(written.count(entry.path().filename().string())) << entry.path() << " has no generator";
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace hw::view
