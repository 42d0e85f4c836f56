// The scene's window manager: puts a canvas up, creates windows from their descriptors under
// it (all at start-up or each on first request) and switches the current window by id, either
// leaving the previous one on screen without focus or closing it first.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/ref_fields.h"
#include "platform/core/component.h"
#include "platform/di/container.h"
#include "ui/WindowManager/Window.h"
#include "ui/WindowManager/WindowData.h"

namespace Brimwell::UserInterfaceManager {

class WindowsController : public platform::Component {
  public:
    /// Makes the window of `data` the current one. With `closeLastWindow` false the previous
    /// window stays visible and only loses focus; with true it first plays its close and is
    /// hidden when that finishes (for an animated window, after this call has returned).
    void SetWindow(const WindowDataRef& data, bool closeLastWindow);

    /// The canvas instance the windows live under (null before creation).
    platform::SceneObject* CanvasInstance() const { return canvas.object.get(); }
    /// The current window, or null.
    Window* CurrentWindow() const { return lastWindow.get(); }
    /// The window that was current before the last switch to another window, or null: where a
    /// window opened over another goes back to.
    Window* PreviousWindow() const { return previousWindow.get(); }
    /// True from a switch that closes the current window until that close has finished.
    bool IsSwitching() const { return closing; }
    /// Whether a control of `window` may open another window now: it is the current, focused
    /// window and no switch is under way. A window left visible under another, or one playing
    /// its close, takes no such clicks, so two switches never race.
    bool AcceptsRequestsFrom(const Window* window) const;
    /// The created window with this id, or null.
    Window* FindWindow(const std::string& id) const;
    /// The listed descriptor (or the first window's) with this id, or null: how the desktop
    /// program opens a window by id (Escape opens "Pause").
    const WindowDataRef* FindWindowData(const std::string& id) const;

    void OnCreate() override;
    void InjectFields(platform::Injector& in) override { in(container); }
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("canvas", canvas);
        // Designers' label: "Создавать все окна сразу или по мере вызова".
        v("createAllWindows", createAllWindows);
        v("firstWindowData", firstWindowData);
        v("windowsData", windowsData);
    }

  private:
    void CreateWindow(const WindowDataRef& data);
    /// The switch step: applies nextWindow and needClose. Also the close callback.
    void SetWindow();
    /// Whether `data` is one of the listed assets (the same asset, not the same id).
    bool IsListed(const WindowDataRef& data) const;

    /// A canvas template; on creation it is replaced by the instance made from it.
    platform::PrefabRef canvas;
    bool createAllWindows = false;
    WindowDataRef firstWindowData;
    std::vector<WindowDataRef> windowsData;
    platform::DiContainer* container = nullptr;
    // Windows live as children of the canvas; the map only finds them.
    std::unordered_map<std::string, platform::Ref<Window>> windowsDic;
    platform::Ref<Window> lastWindow;
    platform::Ref<Window> nextWindow;
    bool needClose = false;
    platform::Ref<Window> previousWindow;
    bool closing = false;
    bool warnedNoContainer = false;
};

}  // namespace Brimwell::UserInterfaceManager
