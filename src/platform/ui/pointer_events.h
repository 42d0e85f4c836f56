// What the UI event system tells components about a pointer, and the small interfaces through
// which they take it. A component implements only the ones it needs; the event system finds
// them on the element under the pointer or on its nearest parent that has one.
#pragma once

#include "platform/core/object.h"
#include "platform/math/vec.h"

namespace platform {

class SceneObject;

struct PointerEventData {
    /// 0 for the mouse or the first finger; further fingers count up.
    int pointerId = 0;
    /// Where the pointer is now, in screen pixels from the bottom-left corner.
    Vec2 position;
    /// Where it went down.
    Vec2 pressPosition;
    /// Movement since the last event of this pointer, in pixels.
    Vec2 delta;
    /// The element that received the pointer-down (or would take the click), if any.
    Ref<SceneObject> pointerPress;
    /// The top-most element under the pointer when the event was raised, if any.
    Ref<SceneObject> hit;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    /// A pointer went down on the element.
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    /// A pointer that went down on the element was released (wherever it is now).
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    /// A pointer went down and up on the same element.
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    /// A pointer that went down on the element moved while held.
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace platform
