/*
 * Flattens the root canvases' trees into one back-to-front draw list and uses that list to decide
 * which element a pointer hits. DrawList rebuilds it on demand, with Walk laying out each subtree.
 * PointerDown fixes the press, click and drag targets in a table keyed by pointer id; PointerMove
 * and PointerUp do nothing without such an entry. Events go to the hit object or its nearest
 * ancestor with a matching handler.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

bool Takes(const Component& c) {
    return c.IsAlive() && c.isActiveAndEnabled();
}

/// The object itself or its nearest parent with an active, enabled component implementing I.
template <class I>
SceneObject* FindHandlerObject(SceneObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        SceneObject& o = t->sceneObject();
        for (auto& c : o.components())
            if (Takes(*c) && dynamic_cast<I*>(c.get()))
                return &o;
    }
    return nullptr;
}

/// Calls `fn` on every component of `o` implementing I, skipping those a previous handler
/// disabled or destroyed.
template <class I, class Fn>
void Execute(SceneObject* o, Fn&& fn) {
    if (!o || !o->IsAlive())
        return;
    // Handlers are gathered before the first one runs, so one that adds or removes components
    // cannot disturb the walk over them.
    std::vector<std::pair<Component*, I*>> handlers;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<I*>(c.get()); h && Takes(*c))
            handlers.emplace_back(c.get(), h);
    for (auto& [c, h] : handlers)
        if (Takes(*c))
            fn(*h);
}

// A canvas below another is not a root: Walk reaches it as an ordinary element of the outer one,
// and its own sortingOrder plays no part.
bool IsRootCanvas(const Canvas& c) {
    Transform* p = c.transform().parent();
    return !p || !p->sceneObject().GetComponentInParent<Canvas>();
}

}  // namespace

EventSystem* EventSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindState<EventSystem>() : nullptr;
}

// Only sets a flag, so many changes in a row cost one rebuild at the next DrawList call.
void EventSystem::MarkLayoutChanged() {
    if (auto* es = Current())
        es->dirty_ = true;
}

void EventSystem::AddCanvas(Canvas& canvas) {
    // Enabling order is kept here because it breaks ties in sortingOrder; a canvas already listed
    // keeps its place.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
    dirty_ = true;
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
    dirty_ = true;
}

const std::vector<UiDrawItem>& EventSystem::DrawList() {
    // The frame check picks up changes that nobody marked, at the latest in the next frame.
    if (dirty_ || builtFrame_ != Time::frameCount())
        Rebuild();
    return drawList_;
}

void EventSystem::Rebuild() {
    // Cleared before the work starts, so a change marked during the rebuild causes another one.
    dirty_ = false;
    builtFrame_ = Time::frameCount();
    drawList_.clear();
    std::vector<Canvas*> order;
    for (Canvas* c : canvases_)
        if (c->IsAlive() && c->isActiveAndEnabled() && IsRootCanvas(*c))
            order.push_back(c);
    // The sort must be stable to keep canvases of equal order as they were enabled.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (Canvas* c : order) {
        Vec2 size = c->CanvasSize();
        SceneObject& root = c->sceneObject();
        Rect r{0, 0, size.x, size.y};
        float scale = c->ScaleFactor();
        // The canvas object itself is laid out by the screen, not by its rect transform.
        for (auto& comp : root.components())
            if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && Takes(*g))
                drawList_.push_back({g, c, r, {0, 0, size.x * scale, size.y * scale}});
        for (Transform* child : root.transform().children())
            Walk(child->sceneObject(), r, Affine2{}, c, scale);
    }
}

void EventSystem::Walk(SceneObject& o, const Rect& parentRect, const Affine2& toCanvas,
                       Canvas* canvas, float scale) {
    // An inactive object hides its whole subtree, while a disabled graphic hides only itself.
    if (!o.activeSelf() || !o.IsAlive())
        return;
    Rect r = parentRect;
    Affine2 m = toCanvas;
    RectTransform* rt = nullptr;
    // Graphics may come before the rect transform among the components, so they are added with
    // empty rects and filled in from this index once the layout is known.
    size_t first = drawList_.size();
    for (auto& comp : o.components()) {
        Component* c = comp.get();
        if (!c->IsAlive())
            continue;
        // The common types are told apart by the address of their exact type's info, far
        // cheaper than a cast (or a name compare) per component of every element. Should a
        // type's info ever exist twice, the compare fails and the casts below still decide.
        const std::type_info* type = &typeid(*c);
        Graphic* g = nullptr;
        if (type == &typeid(Transform)) {
            continue;
        } else if (type == &typeid(RectTransform)) {
            if (!rt)
                rt = static_cast<RectTransform*>(c);
            continue;
        } else if (type == &typeid(Image) || type == &typeid(Text)) {
            g = static_cast<Graphic*>(c);
        } else {
            if (!rt)
                rt = dynamic_cast<RectTransform*>(c);
            g = dynamic_cast<Graphic*>(c);
        }
        if (g && g->enabled())
            drawList_.push_back({g, canvas, {}, {}});
    }
    // Without a rect transform the parent's rect and scaling pass straight through. Otherwise r
    // stays unscaled and m carries the scale, so children are laid out against r and scaled with
    // their parent.
    if (rt) {
        r = rt->LayoutIn(parentRect);
        m = toCanvas.Then(rt->ScaleAboutPivot(r));
    }
    Rect onCanvas = m.Apply(r);
    Rect onScreen{onCanvas.x * scale, onCanvas.y * scale, onCanvas.width * scale,
                  onCanvas.height * scale};
    for (size_t i = first; i < drawList_.size(); ++i) {
        drawList_[i].canvasRect = onCanvas;
        drawList_[i].screenRect = onScreen;
    }
    // Children follow their parent in the list, which puts them on top of it.
    for (Transform* child : o.transform().children())
        Walk(child->sceneObject(), r, m, canvas, scale);
}

Graphic* EventSystem::Raycast(Vec2 p) {
    const auto& list = DrawList();
    // Runs from the topmost element down; the test before the decrement also handles an empty
    // list.
    for (size_t i = list.size(); i-- > 0;) {
        Graphic* g = list[i].graphic;
        // State is tested again because it may have changed since the list was built.
        if (g->IsAlive() && g->raycastTarget() && g->isActiveAndEnabled() &&
            list[i].screenRect.Contains(p))
            return g;
    }
    return nullptr;
}

void EventSystem::PointerDown(int pointerId, Vec2 p) {
    Graphic* g = Raycast(p);
    SceneObject* hit = g ? &g->sceneObject() : nullptr;
    Press press;
    press.data.pointerId = pointerId;
    press.data.position = p;
    press.data.pressPosition = p;
    press.data.hit = hit;
    press.held = true;
    SceneObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    SceneObject* click = FindHandlerObject<IPointerClickHandler>(hit);
    // An object that only handles clicks still becomes pointerPress, so its IPointerUpHandler, if
    // it has one, is called.
    press.data.pointerPress = down ? down : click;
    press.clickTarget = click;
    press.dragTarget = FindHandlerObject<IDragHandler>(hit);
    presses_[pointerId] = press;
    // Handlers get a copy: they may feed further input, which changes the table.
    PointerEventData data = press.data;
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(int pointerId, Vec2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end() || !it->second.held)
        return;
    Press& press = it->second;
    // Delta counts from the last reported position, not the press: x 10, 14, 15 gives 4, then 1.
    press.data.delta = p - press.data.position;
    press.data.position = p;
    if (press.data.delta == Vec2{})
        return;
    PointerEventData data = press.data;
    SceneObject* drag = press.dragTarget.get();
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(int pointerId, Vec2 p) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end() || !it->second.held)
        return;
    // The entry is copied and erased before handlers run, so a handler that starts a new press
    // with the same id does not lose it.
    Press press = it->second;
    presses_.erase(it);
    press.data.delta = p - press.data.position;
    press.data.position = p;
    // What lies under the pointer at release decides the click, before any handler runs.
    Graphic* g = Raycast(p);
    SceneObject* hit = g ? &g->sceneObject() : nullptr;
    press.data.hit = hit;
    SceneObject* clickNow = FindHandlerObject<IPointerClickHandler>(hit);
    PointerEventData data = press.data;
    Execute<IPointerUpHandler>(press.data.pointerPress.get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Fetched only after the up handlers, which may have destroyed the target. Pressing one child
    // of a button and releasing over another still clicks, since both resolve to the same object.
    SceneObject* click = press.clickTarget.get();
    if (click && click == clickNow)
        Execute<IPointerClickHandler>(click,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace platform
