/*
 * Keeps a tree of transforms whose local values are the source and whose world values are cached
 * and worked out on demand. A real change takes a new version, marks the subtree stale and tells
 * the observers; a later read refreshes through the parents. World position has a stale flag of
 * its own, because it is computed by a different route from rotation and scale. Setters in world
 * space convert to the parent's space and then use the local setters.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace platform {

namespace {
// Shared by all transforms, so a later change has a higher number wherever in a tree it happens.
uint64_t versionCounter = 0;

// A value written again bit for bit is no change: nothing below it moves and nobody is told.
template <class T>
bool SameBits(const T& a, const T& b) {
    // By bits, 0.0 and -0.0 differ, while an identical NaN counts as unchanged.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::Changed() {
    localVersion_ = ++versionCounter;
    Invalidate();
}

void Transform::Invalidate() {
    // A stale transform has a stale subtree already, since refreshing a child refreshes its
    // parents first. Observers thus hear the first change after a read, not each one.
    if (stale_)
        return;
    stale_ = positionStale_ = true;
    for (Observer* o : observers_)
        o->OnTransformChanged();
    for (Transform* c : children_)
        c->Invalidate();
}

void Transform::AddObserver(Observer& o) {
    // Refreshing clears the stale flag; without it Invalidate would return early and the new
    // observer would miss the next change.
    World();
    observers_.push_back(&o);
}
void Transform::RemoveObserver(Observer& o) {
    std::erase(observers_, &o);
}

void Transform::SetLocalPosition(Vec3 p) {
    if (SameBits(p, localPosition_))
        return;
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(Quat q) {
    // Normalized before the comparison, so it is compared in the form that is stored.
    q = q.Normalized();
    if (SameBits(q, localRotation_))
        return;
    localRotation_ = q;
    Changed();
}
void Transform::SetLocalScale(Vec3 s) {
    if (SameBits(s, localScale_))
        return;
    localScale_ = s;
    Changed();
}

void Transform::Refresh() const {
    if (parent_) {
        const WorldCache& p = parent_->World();
        world_.rotation = (p.rotation * localRotation_).Normalized();
        world_.scale = Scale(p.scale, localScale_);
        // The newest change in the chain wins: local version 5 under a parent at 7 gives 7.
        world_.version = std::max(localVersion_, p.version);
    } else {
        world_.position = localPosition_;
        positionStale_ = false;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
        world_.version = localVersion_;
    }
    stale_ = false;
}

Vec3 Transform::position() const {
    const WorldCache& w = World();
    // Refresh leaves a child's position stale, so the walk up the parents is paid for only when a
    // position is asked for.
    if (positionStale_) {
        world_.position = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        positionStale_ = false;
    }
    return w.position;
}
Quat Transform::rotation() const {
    return World().rotation;
}
Vec3 Transform::lossyScale() const {
    return World().scale;
}

// Level by level through the local values, in the order the simulation was tuned with (a matrix
// product rounds differently, and the ragdoll's run amplifies the last bit).
Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: under an unrotated root at x 10 with scale 2, local x 3
    // becomes 16.
    Vec3 p = localPosition_ + localRotation_ * Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

static Vec3 SafeDivide(Vec3 a, Vec3 b) {
    // An axis scaled to 0 cannot be undone; it yields 0 instead of infinity or NaN.
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first, the reverse of TransformPoint: (16 - 10) / 2 gives 3
    // again.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(localRotation_.Inverse() * (p - localPosition_), localScale_);
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

bool Transform::IsChildOf(const Transform* other) const {
    // A transform counts as a child of itself, which also makes SetParent refuse an object as its
    // own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Transform: cannot parent '" + name() + "' under its own child '" +
                   parent->name() + "'");
        return;
    }
    // World values and activity must be read before the links change, while they still follow the
    // old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = sceneObject().activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        // Written straight to the fields, so the three values make one change.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? (parent_->rotation().Inverse() * wr).Normalized() : wr;
        localScale_ = parent_ ? SafeDivide(ws, parent_->lossyScale()) : ws;
    }
    // Needed even when the local values stay, because the world values now follow another parent.
    Changed();
    sceneObject().OnHierarchyActiveChanged(wasActive);
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->name() != head)
            continue;
        if (slash == std::string::npos)
            return c;
        // Siblings may share a name: for "a/b", if the first "a" has no "b", the next "a" is
        // tried.
        if (Transform* deeper = c->Find(path.substr(slash + 1)))
            return deeper;
    }
    return nullptr;
}

}  // namespace platform
