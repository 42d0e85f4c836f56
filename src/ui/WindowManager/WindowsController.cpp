/*
 * Creates windows under one canvas and switches between them. OnCreate makes the canvas, then the
 * first window, then the listed ones if asked. The public SetWindow picks the target, creating a
 * listed window on demand, and stores it in nextWindow and needClose. The overload without
 * arguments does the switch, either at once or as the callback of the old window's close. In
 * between, closing makes AcceptsRequestsFrom refuse requests from windows.
 */
#include "ui/WindowManager/WindowsController.h"

#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/trace.h"
#include "ui/WindowManager/OpenWindowButton.h"

namespace Brimwell::UserInterfaceManager {

namespace {

/// The name of a template's root object, as the instance is to be called.
std::string TemplateName(platform::Engine& engine, const platform::PrefabRef& prefab) {
    // A template that is already an object gives its name directly; otherwise the name is read
    // from the first entry of the file's "objects" array.
    if (prefab.object)
        return prefab.object->name();
    std::string error;
    const nlohmann::json* json = platform::SceneLoader::PrefabJson(engine, prefab.path, error);
    if (json && json->contains("objects") && (*json)["objects"].is_array() &&
        !(*json)["objects"].empty() && (*json)["objects"][0].is_object()) {
        // The file is outside input: a name that is no string is the default one.
        const nlohmann::json& root = (*json)["objects"][0];
        if (auto name = root.find("name"); name != root.end() && name->is_string())
            return name->get<std::string>();
    }
    return "Object";
}

}  // namespace

std::string AssetName(const std::string& path) {
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
    // kept. The cut is at the first dot: "a/Menu.v2.json" gives "Menu".
    std::string name = path.substr(path.find_last_of('/') + 1);
    auto dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

Window* WindowsController::FindWindow(const std::string& id) const {
    auto it = windowsDic.find(id);
    return it == windowsDic.end() ? nullptr : it->second.get();
}

// The pointer refers to the controller's own field or list element, so it must not be kept beyond
// a change to them.
const WindowDataRef* WindowsController::FindWindowData(const std::string& id) const {
    if (firstWindowData && firstWindowData->Id() == id)
        return &firstWindowData;
    for (const WindowDataRef& data : windowsData)
        if (data && data->Id() == id)
            return &data;
    return nullptr;
}

// Being the last window is not enough: during its close it is still lastWindow and still has
// focus, and only closing tells the difference.
bool WindowsController::AcceptsRequestsFrom(const Window* window) const {
    return window && window == lastWindow.get() && window->IsFocus && !closing;
}

void WindowsController::OnCreate() {
    if (!canvas.IsValid()) {
        platform::Log::Error("WindowsController '" + name() +
                             "': field 'canvas' is not set; no windows are made");
        return;
    }
    // Read before the canvas field is overwritten below, while it still refers to the template.
    std::string canvasName = TemplateName(sceneObject().engine(), canvas);
    platform::SceneObject* instance = platform::Instantiate(canvas, &transform());
    if (!instance)
        return;  // the loader has logged why
    instance->SetName(canvasName);
    // From here on the field refers to the live canvas, which CreateWindow uses as the parent of
    // each window.
    canvas = platform::PrefabRef{"", instance};

    if (firstWindowData) {
        CreateWindow(firstWindowData);
        SetWindow(firstWindowData, false);
    } else {
        platform::Log::Error("WindowsController '" + name() +
                             "': field 'firstWindowData' is not set; no first window is shown");
    }
    if (createAllWindows)
        for (const auto& data : windowsData)
            CreateWindow(data);
}

void WindowsController::CreateWindow(const WindowDataRef& data) {
    if (!data) {
        platform::Log::Error("WindowsController '" + name() +
                             "': an empty WindowData reference in field 'windowsData'");
        return;
    }
    const std::string& id = data->Id();
    std::string assetName = AssetName(data.path);
    if (id.empty()) {
        platform::Log::Error(data.path +
                             ": field 'id': the window's id is empty; the window is not made");
        return;
    }
    // The first window made under an id keeps it; a later one is logged and skipped.
    if (windowsDic.count(id)) {
        platform::Log::Error("Повторяющийся Id '" + id + "' в объекте '" + assetName + "'");
        return;
    }
    if (!data->WindowPrefab().IsValid()) {
        platform::Log::Error(data.path + ": field 'windowPrefab': the template of window '" + id +
                             "' is not set; the window is not made");
        return;
    }
    platform::SceneObject* canvasObject = canvas.object.get();
    if (!canvasObject)
        return;
    // Windows are made through the container so that their components receive their injected
    // fields. A controller made without one still works, on the scene's container.
    // (Looked up at each use: a scene's container goes with its scene.)
    platform::DiContainer* di = container;
    if (!di) {
        if (!warnedNoContainer)
            platform::Log::Warning(
                "WindowsController '" + name() +
                "': no container was injected; the scene's container makes the windows");
        warnedNoContainer = true;
        di = &platform::DiSystem::SceneContainer();
    }
    platform::SceneObject* o =
        di->InstantiatePrefab(data->WindowPrefab(), &canvasObject->transform());
    if (!o)
        return;  // the loader has logged why
    Window* window = o->GetComponent<Window>();
    if (!window) {
        platform::Log::Error(data.path + ": field 'windowPrefab': the template '" +
                             data->WindowPrefab().Describe() +
                             "' has no Window component; the window is not made");
        platform::Engine::Current().DestroyImmediate(o);
        return;
    }
    // The id replaces the template's name because ReturnWindowButton finds a window's data by its
    // object's name.
    o->SetName(id);
    // A new window stays hidden until SetWindow activates it.
    o->SetActive(false);
    windowsDic[id] = window;
    for (OpenWindowButton* button : o->GetComponentsInChildren<OpenWindowButton>(true))
        button->SetController(this);
}

bool WindowsController::IsListed(const WindowDataRef& data) const {
    for (const auto& d : windowsData)
        if (d && d.get() == data.get())
            return true;
    return false;
}

void WindowsController::SetWindow(const WindowDataRef& data, bool closeLastWindow) {
    if (!data) {
        platform::Log::Error("WindowsController '" + name() + "': SetWindow without WindowData");
        return;
    }
    auto it = windowsDic.find(data->Id());
    // The map entry outlives its window, so a null reference here means the window was destroyed
    // after it was made.
    if (it != windowsDic.end() && !it->second) {
        // Destroyed by someone else: the id is free to be created again.
        windowsDic.erase(it);
        it = windowsDic.end();
    }
    if (it != windowsDic.end()) {
        // Stored in fields because the switch may run later, from the close callback.
        nextWindow = it->second;
        needClose = closeLastWindow;
        if (closeLastWindow && lastWindow) {
            // The close may outlast the controller, so the callback checks a Ref instead of using
            // a bare this.
            platform::Ref<WindowsController> self(this);
            // Must be set before CloseWindow: a window without an animation calls back at once,
            // and setting it afterwards would leave closing true after the switch.
            closing = true;
            lastWindow->CloseWindow([self] {
                if (self)
                    self->SetWindow();
            });
            return;
        }
        SetWindow();
        return;
    }
    // Covers listed windows not made up front, as when createAllWindows is off.
    if (IsListed(data)) {
        CreateWindow(data);
        // Only try again if the window now exists: a template that cannot be made would
        // otherwise be asked for without end.
        if (FindWindow(data->Id()))
            SetWindow(data, closeLastWindow);
        return;
    }
    platform::Log::Error("Не найдено окно с Id '" + data->Id() + "'");
}

void WindowsController::SetWindow() {
    closing = false;
    if (Window* last = lastWindow.get()) {
        // Without needClose the old window stays active under the new one but loses focus, so its
        // buttons are refused.
        last->sceneObject().SetActive(!needClose);
        last->IsFocus = false;
    }
    Window* next = nextWindow.get();
    if (!next)
        return;
    next->IsFocus = true;
    // Showing the same window again keeps the older previousWindow. Going from A to B stores A;
    // returning to A then stores B.
    if (lastWindow.get() != next)
        previousWindow = lastWindow;
    lastWindow = next;
    platform::Trace::Emit("window", {{"id", next->sceneObject().name()}});
    // Comes last, so code run by the activation already finds this window focused and current. If
    // the same window was just closed, this enables it again.
    next->sceneObject().SetActive(true);
}

}  // namespace Brimwell::UserInterfaceManager
