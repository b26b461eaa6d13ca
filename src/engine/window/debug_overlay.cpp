// The frame statistics and the scene inspector, drawn with Dear ImGui.

#include "engine/window/debug_overlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cxxabi.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/window/field_text.h"
#include "platform/game_object.h"
#include "platform/script.h"

namespace hw::window {

namespace {

/// The readable name of a component's C++ type, without the namespace ("BoxCollider").
std::string component_name(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; the text is copied
    // into a std::string before the buffer goes. If demangling fails, the mangled name is shown
    // instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

}  // namespace

// Undoes init in reverse: both backends keep their state in the ImGui context, so the context goes
// last. When init failed it has already cleaned up after itself, and ready_ is still false.
DebugOverlay::~DebugOverlay() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// The context has to exist before the backends can attach to it. Each failure path takes down just
// the steps that had succeeded, and ready_ is set only at the very end, so the other methods do
// nothing until the setup is complete.
bool DebugOverlay::init(SDL_Window* window, SDL_GLContext context, const char* glsl_version,
                        std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the overlays keep no layout file in the player's folders
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) {
        error = "the overlay cannot use the SDL window";
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(glsl_version)) {
        error = "the overlay cannot draw with this OpenGL context";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

bool DebugOverlay::process_event(const SDL_Event& event) {
    if (!ready_) return false;
    // ImGui gets the event even while the inspector is closed, so its view of buttons and keys is
    // up to date when the inspector opens. Events are claimed only while the inspector is shown,
    // since the statistics window takes no input.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!show_inspector_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            // ImGui settles the capture flags in NewFrame, so the answer reflects the overlays as
            // of the last drawn frame.
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

// Both backends' NewFrame calls must come before ImGui::NewFrame, and each started frame must
// reach Render. The early return therefore skips the whole cycle and not just a part of it.
void DebugOverlay::draw(World& world, const FrameFigures& figures) {
    if (!ready_ || (!show_stats_ && !show_inspector_)) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (show_stats_) draw_stats(world, figures);
    if (show_inspector_) draw_inspector(world);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::draw_stats(World& world, const FrameFigures& figures) {
    // The position is forced each frame, and the NoInputs flag lets clicks pass through to
    // whatever lies beneath.
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Frame", nullptr, flags)) {
        ImGui::Text("%.0f fps", figures.frames_per_second);
        ImGui::Text("time scale %g", static_cast<double>(world.time_scale()));
        ImGui::Text("scene \"%s\", frame %llu", world.scene_name().c_str(),
                    static_cast<unsigned long long>(world.frame_count()));
        ImGui::Text("%d draw calls, %d triangles", figures.draw_calls, figures.triangles);
    }
    // End pairs with Begin whatever Begin returned, so it stays outside the if; the same holds for
    // EndChild in the inspector.
    ImGui::End();
}

void DebugOverlay::draw_inspector(World& world) {
    // These values only apply the first time the window appears, so it can be moved and resized
    // afterwards. With no layout file kept, the next run starts from them again.
    ImGui::SetNextWindowPos(ImVec2(8.0f, 110.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420.0f, 560.0f), ImGuiCond_FirstUseEver);
    // The window's close button clears the same flag that toggle_inspector flips, so the two
    // agree.
    if (ImGui::Begin("Inspector (F1)", &show_inspector_)) {
        ImGui::Text("scene \"%s\"", world.scene_name().c_str());
        ImGui::Separator();
        // The hierarchy takes 45 % of the free height, 225 of 500 pixels for example; the zero
        // size of the second child gives it the rest.
        if (ImGui::BeginChild("hierarchy", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.45f), true)) {
            for (GameObject* root : world.scene_roots())
                draw_tree(*root);
        }
        ImGui::EndChild();
        if (ImGui::BeginChild("selected", ImVec2(0.0f, 0.0f), true)) draw_selected();
        ImGui::EndChild();
    }
    ImGui::End();
}

void DebugOverlay::draw_tree(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.active_in_hierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The object's address is the node's ID, so siblings with the same name still open and select
    // separately.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.name().c_str());
    if (!object.active_in_hierarchy()) ImGui::PopStyleColor();
    // These queries are about the last item submitted, so they must run before the children are
    // drawn. A click on the arrow only opens or closes the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
    // A closed node has pushed nothing, so TreePop may only run for an open one.
    if (!open) return;
    for (GameObject* child : object.children())
        draw_tree(*child);
    ImGui::TreePop();
}

void DebugOverlay::draw_selected() {
    // The reference is resolved again on every draw and the raw pointer is not kept, so an object
    // that is removed between frames shows up as null here.
    GameObject* object = selected_.get();
    if (!object) {
        ImGui::TextDisabled(selected_.is_set() ? "the object was removed" : "pick an object above");
        return;
    }
    ImGui::Text("%s", object->path().c_str());
    ImGui::Text("tag \"%s\", layer %d, %s", object->tag().c_str(), object->layer(),
                object->active_in_hierarchy()
                    ? "active"
                    : (object->active_self() ? "under an inactive parent" : "inactive"));
    const Vector3 at = object->position();
    ImGui::Text("position (%.2f, %.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y),
                static_cast<double>(at.z));
    for (Component* component : object->get_components<Component>()) {
        ImGui::Separator();
        // Scripts are listed under the name from script_type() with their fields; other components
        // have only their C++ type name to show.
        if (auto* script = dynamic_cast<Script*>(component)) {
            ImGui::Text("%s%s", script->script_type().name.c_str(), script->enabled() ? "" : " (off)");
            for (const auto& [name, value] : field_texts(*script))
                ImGui::BulletText("%s: %s", name.c_str(), value.c_str());
        } else {
            ImGui::Text("%s", component_name(*component).c_str());
        }
    }
}

}  // namespace hw::window
