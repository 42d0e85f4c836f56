// Routes pointer presses to UI elements. For each pointer change (fed by Input in the input
// phase of the frame) it finds the top-most graphic under the pointer that takes events, across
// all enabled canvases, and calls the handler interfaces (pointer_events.h) on that element or
// its nearest parent that implements them: down on press, up on release (to the element that
// got the down), click when press and release land on the same element, drag on moves while
// held. Elements below the top-most one see nothing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/geometry.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class Canvas;
class Graphic;

/// One visible element in draw order: what the renderer draws and what raycasts test.
struct UiDrawItem {
    Graphic* graphic;
    Canvas* canvas;
    /// In canvas units.
    Rect canvasRect;
    /// In screen pixels.
    Rect screenRect;
};

class EventSystem {
  public:
    /// The current engine's event system (every engine has one), or null without an engine.
    static EventSystem* Current();
    /// Layout, visibility or order changed: the draw list is rebuilt before its next use. (It is
    /// also rebuilt once per frame, which picks up changes of transforms' scales.)
    static void MarkLayoutChanged();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    /// Every graphic on screen, bottom first.
    const std::vector<UiDrawItem>& DrawList();
    /// The top-most graphic under `screenPosition` that takes pointer events, or null.
    Graphic* Raycast(Vec2 screenPosition);

    /// A pointer went down, moved or went up at `screenPosition` (pixels).
    void PointerDown(int pointerId, Vec2 screenPosition);
    void PointerMove(int pointerId, Vec2 screenPosition);
    void PointerUp(int pointerId, Vec2 screenPosition);

  private:
    struct Press {
        PointerEventData data;
        Ref<SceneObject> clickTarget;
        Ref<SceneObject> dragTarget;
        bool held = false;
    };
    void Rebuild();
    void Walk(SceneObject& o, const Rect& parentRect, const Affine2& toCanvas, Canvas* canvas,
              float scale);

    std::vector<Canvas*> canvases_;  // in enabling order
    std::vector<UiDrawItem> drawList_;
    bool dirty_ = true;
    int64_t builtFrame_ = -1;
    std::unordered_map<int, Press> presses_;
};

}  // namespace platform
