/*
 * Drives the hamster through running, reaching, hanging, flying, falling, winning and dying.
 * Pointer events only set flags or release a hold. Each physics step then checks the ground, tries
 * to grab, sets the ragdoll's stiffness and state and picks the object to highlight, while each
 * frame moves and turns the character. The balance behaviour reports falls and recoveries through
 * events, which are heard only while this component is enabled. Grabbing ties a hand to a fixed
 * anchor, and letting go turns the hold into a tumbling throw.
 */
#include "player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "hookables/BaseHoockableObject.h"
#include "level/GameOverListener.h"
#include "level/Tile.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/debug/gizmos.h"
#include "player/PlayerInput.h"

using namespace platform;

namespace {

// The Tile may sit on a parent of the collider; a collider that belongs to no Tile is not deadly.
bool IsDeadly(const Collider& c) {
    const Tile* tile = c.GetComponentInParent<Tile>();
    return tile && tile->NeedDead();
}

// Normalised linear blend of two rotations, the short way round.
Quat NLerp(Quat a, Quat b, float t) {
    // q and -q are the same rotation, so flipping one when the dot product is negative picks the
    // shorter arc.
    if (Dot(a, b) < 0)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .Normalized();
}

}  // namespace

// Until this is called MovementVelocity only presses down, and no landing, stillness or grab
// candidate is noted.
void PlayerMovement::SetRunningState() {
    isRunning = true;
    if (auto* a = anim.get())
        a->SetBool(IS_RUNNING, true);
}

// Disabling the controller stops the run, but this component stays enabled so that OnFrame can
// still turn the hamster to its winning pose.
void PlayerMovement::Win() {
    isWin = true;
    SetGrabCandidate(nullptr);
    if (auto* c = controller.get())
        c->SetEnabled(false);
    if (auto* a = anim.get())
        a->SetTrigger(IS_DANCING);
    if (auto* m = master.get())
        m->SetMode(RagdollMode::Active);
    if (auto* g = gameOverListener.get())
        g->WinGame();
}

// Disabling the component runs OnDisable, so pointer and balance events no longer reach a dead
// hamster.
void PlayerMovement::Die() {
    Trace::Emit("death");
    if (auto* c = controller.get())
        c->SetEnabled(false);
    if (auto* a = anim.get())
        a->SetEnabled(false);
    SetEnabled(false);
    SetGrabCandidate(nullptr);
    if (auto* m = master.get()) {
        m->SetState(RagdollState::Dead);
        m->limpPoseSpring = 0;  // a hit hamster goes wholly limp
    }
    if (auto* g = gameOverListener.get())
        g->LoseGame();
}

Transform* PlayerMovement::Pelvis() const {
    return pelvis ? &pelvis->transform() : nullptr;
}

// The result of the latest grab attempt. It survives Release, and is null after an attempt that
// found nothing.
BaseHoockableObject* PlayerMovement::LastHoockableObject() const {
    return lastHoockableObject.get();
}

void PlayerMovement::OnEnable() {
    if (auto* p = puppet.get()) {
        p->onLoseBalance.Subscribe(this, &PlayerMovement::Fall);
        p->onRegainBalance.Subscribe(this, &PlayerMovement::RegainBalance);
    }
    PlayerInput::onPointerUp.Subscribe(this, &PlayerMovement::OnPointerUp);
    PlayerInput::onPointerDown.Subscribe(this, &PlayerMovement::OnPointerDown);
}

// Mirrors OnEnable. The pointer events are static and outlive this object, so a subscription left
// behind would refer to a component that is gone.
void PlayerMovement::OnDisable() {
    if (auto* p = puppet.get()) {
        p->onLoseBalance.Unsubscribe(this, &PlayerMovement::Fall);
        p->onRegainBalance.Unsubscribe(this, &PlayerMovement::RegainBalance);
    }
    PlayerInput::onPointerUp.Unsubscribe(this, &PlayerMovement::OnPointerUp);
    PlayerInput::onPointerDown.Unsubscribe(this, &PlayerMovement::OnPointerDown);
}

// ---- movement ----------------------------------------------------------------------

Vec3 PlayerMovement::MovementVelocity() const {
    const PlayerCharacteristics& d = *data;
    float y = d.Gravity() * -0.5f;
    // A fallen or waiting hamster neither advances nor steers, but keeps its downward speed.
    if (isFalling || !isRunning)
        return {0, y, 0};
    float px = controller ? controller->transform().position().x : transform().position().x;
    // Steers towards x = 0: with a band of 0.1, px = 0.3 gives -1, px = -0.3 gives 1 and px = 0.05
    // gives 0. Without the band the hamster would jitter from side to side across the middle.
    float dir = px > d.MoveXExp() ? -1.0f : (px < -d.MoveXExp() ? 1.0f : 0.0f);
    return {dir * d.MoveXSpeedDefault(), y, d.RunningSpeed()};
}

void PlayerMovement::OnFrame() {
    if (!data)
        return;
    const PlayerCharacteristics& d = *data;
    if (auto* a = anim.get()) {
        a->SetFloat(RUNNING_SPEED_KEY,
                    d.RunningSpeed() * (isTryingGrab ? RUNNING_HANDS_ANIM_MULTIPLY
                                                     : RUNNING_SIMPLE_ANIM_MULTIPLY));
        a->SetFloat(RUNNING_STATE_KEY, isTryingGrab ? 1.0f : 0.0f);
    }
    // A hanging hamster is carried by its hand, so the character is neither moved nor turned. The
    // animator's values above are still refreshed.
    if (isGrabbing)
        return;
    float dt = Time::deltaTime();
    if (auto* c = controller.get(); c && c->enabled())
        c->Move(MovementVelocity() * dt);
    Quat target = isWin ? Quat::AngleAxis(90, Vec3::Up()) : Quat::Identity();
    // The clamp keeps a long frame from turning past the target: 0.5 s at speed 5 would give 2.5
    // and is cut to 1.
    transform().SetRotation(NLerp(transform().rotation(), target, Clamp01(dt * d.RotationSpeed())));
}

void PlayerMovement::OnPhysicsStep() {
    if (!data)
        return;
    const PlayerCharacteristics& d = *data;
    // Has to be read before GroundCheck overwrites it, as NoteLanding needs both the old and the
    // new value.
    const bool wasGround = isGround;
    GroundCheck();
    NoteLanding(wasGround);
    NoteStillness();
    // Deadly ground is no ground, so a hamster that has come to rest on it never gets up and
    // nothing is in reach: it is lost there rather than left lying. Time with the finger held
    // does not count, as reaching out can still flail it off the deadly floor.
    if (onDeadlyGround && stillTime >= DEADLY_REST_TIME) {
        Die();
        // Nothing below may go on driving the grab or the muscles of a hamster that has just died.
        return;
    }
    // Off the ground the limit is far lower, so only a nearly still body counts as slow enough to
    // get up.
    if (auto* p = puppet.get())
        p->maxGetUpVelocity = isGround ? 5.0f : 0.4f;

    if (isTryingGrab && !isGrabbing) {
        // The right hand is tried only if the left found nothing. Each attempt clears
        // lastHoockableObject first, so a second one after a success would lose the object being
        // held.
        const bool left = TryGrabOneHand(true);
        if (left || TryGrabOneHand(false)) {
            isGrabbing = true;
            grabbedLeft = left;
            if (auto* e = grabEffect.get())
                e->Play();
        }
    }

    RagdollMaster* m = master.get();
    if (isRunning && m) {
        // The stiff spring is for one case alone: in the air, finger held, nothing caught yet. On
        // the ground, hanging or with the finger up, the ragdoll gets the soft spring and its
        // internal collisions.
        if (isGrabbing || isGround || !isTryingGrab) {
            m->SetMuscleSpring(100);
            m->SetInternalCollisions(true);
            if (auto* a = anim.get())
                a->SetBool(IS_RUNNING, !isGrabbing && isGround);
        } else {
            m->SetMuscleSpring(100000);
            m->SetInternalCollisions(false);
            if (auto* a = anim.get())
                a->SetBool(IS_RUNNING, false);
        }
    }
    // Runs after the grab attempt, so the highlight goes out in the same step in which the object
    // is caught.
    UpdateGrabCandidate();
    UpdateAirPose();
    // While hanging the ragdoll is kept limp whatever the ground check says, and the sideways
    // correction below is skipped.
    if (isGrabbing) {
        if (m)
            m->SetState(RagdollState::Dead);
        return;
    }
    if (m)
        m->SetState(isGround ? RagdollState::Alive : RagdollState::Dead);

    if (isFalling && pelvis) {
        float x = pelvis->transform().position().x;
        // Turns a drifting body back without touching its fall or forward speed: with an offset of
        // 3 and a speed of 4, x = 3.5 sets the sideways velocity to -4.
        if (x < -d.RagdollOffsetX() || x > d.RagdollOffsetX()) {
            Vec3 v = pelvis->velocity();
            pelvis->SetVelocity(
                {x < 0 ? d.RagdollVelocityOffsetX() : -d.RagdollVelocityOffsetX(), v.y, v.z});
        }
    }
}

void PlayerMovement::UpdateAirPose() {
    Animator* a = anim.get();
    if (!a)
        return;
    a->SetBool(IS_HANGING, isGrabbing);
    // 0 is the left hand and 1 the right. The value keeps its last setting after release, so it
    // means something only while IS_HANGING is true.
    a->SetInteger(HANGING_HAND, grabbedLeft ? 0 : 1);
    // The minimum air time keeps a short gap in the ground from flashing the flying pose.
    a->SetBool(IS_FLYING, isRunning && !isWin && !isGrabbing && !isTryingGrab && !isGround &&
                              airTime >= MIN_FLYING_AIR_TIME);
}

void PlayerMovement::NoteStillness() {
    // Where it lies, not how fast it moves: a limp body on the ground keeps twitching.
    Vec3 at = pelvis ? pelvis->position() : Vec3{};
    // stillAt stays put while time accumulates, so a slow slide also ends the count once it has
    // gone further than STILL_RADIUS from where it began.
    if (isRunning && isFalling && !isGrabbing && !isTryingGrab && !isWin && pelvis &&
        Distance(at, stillAt) <= STILL_RADIUS) {
        stillTime += Time::fixedDeltaTime();
    } else {
        // Any failed condition starts the count again from the present place.
        stillTime = 0;
        stillAt = at;
    }
}

// Adds the same turn to all the muscles' bodies, on top of the velocities they already have. It
// takes two passes, since the centre of mass must be known before any velocity is changed.
void PlayerMovement::AddReleaseTumble() {
    RagdollMaster* m = master.get();
    if (!m)
        return;
    float mass = 0;
    Vec3 com{0, 0, 0};
    for (auto& muscle : m->muscles())
        if (auto* rb = muscle.rigidbody.get()) {
            com += rb->position() * rb->mass();
            mass += rb->mass();
        }
    // With no bodies or no mass there is no centre to turn about, and the division would fail.
    if (mass <= 0)
        return;
    com = com / mass;
    // A rigid turn about the centre of mass: the momenta it adds sum to zero, so the centre's
    // flight is the throw's own.
    Vec3 spin = transform().right() * RELEASE_TUMBLE_SPIN;
    for (auto& muscle : m->muscles())
        if (auto* rb = muscle.rigidbody.get()) {
            // Each body gains spin x offset. For an unturned hamster with spin s about x, a body
            // 0.5 above the centre gains 0.5 * s along z and one 0.5 below gains the opposite.
            rb->SetVelocity(rb->velocity() + Cross(spin, rb->position() - com));
            rb->SetAngularVelocity(rb->angularVelocity() + spin);
        }
}

void PlayerMovement::NoteLanding(bool wasGround) {
    if (!isGround) {
        airTime += Time::fixedDeltaTime();
        return;
    }
    // Back on the ground after a real flight (not a step over a seam between tiles): the
    // trace's "land", with the downward speed that sounds and effects scale by.
    if (!wasGround && isRunning && airTime >= MIN_LANDING_AIR_TIME) {
        // Only downward motion counts: a vertical velocity of -6.2 gives 6.2, and a rising body
        // gives 0.
        float speed = pelvis ? std::max(0.0f, -pelvis->velocity().y) : 0.0f;
        // Rounded to three decimals, so 6.23456 is written as 6.235.
        Trace::Emit("land", {{"speed", std::round(static_cast<double>(speed) * 1000.0) / 1000.0}});
    }
    // Cleared only after the test above has used the length of the flight.
    airTime = 0;
}

void PlayerMovement::GroundCheck() {
    const PlayerCharacteristics& d = *data;
    groundColliders.clear();
    Vec3 center = transform().position() + transform().up() * d.GroundCheckLength();
    PhysicsWorld::Get().OverlapSphere(center, d.GroundCheckRadius(), d.GroundCheckMask(),
                                      groundColliders);
    isGround = !groundColliders.empty();
    for (Collider* c : groundColliders) {
        if (c->isTrigger())
            continue;
        // One deadly collider is enough to deny the ground, even with plain ground beside it.
        if (IsDeadly(*c)) {
            isGround = false;
            break;
        }
    }
    // Only deadly ground under it, nothing it could stand on.
    bool deadly = false, plain = false;
    // Needs a full pass of its own, because the loop above stops at the first deadly collider.
    // Across a deadly and a plain tile both isGround and onDeadlyGround are false, so the rest
    // timer does not kill there.
    for (Collider* c : groundColliders)
        if (!c->isTrigger())
            (IsDeadly(*c) ? deadly : plain) = true;
    onDeadlyGround = deadly && !plain;
}

// ---- balance -----------------------------------------------------------------------

void PlayerMovement::Fall() {
    // From here MovementVelocity stops the run, and OnPhysicsStep may count stillness and turn
    // back sideways drift.
    isFalling = true;
}

void PlayerMovement::RegainBalance() {
    isFalling = false;
    StartRoutine(RegainBalanceWindow());
}

Routine PlayerMovement::RegainBalanceWindow() {
    // The window after getting up: timed, and nothing is applied during it.
    double start = Time::time();
    // data is tested again on each pass, as it may go away while the routine waits.
    while (data && Time::time() - start < data->MoveDurationAfterRegainBalance())
        co_await NextFrame();
}

// ---- grabbing ----------------------------------------------------------------------

void PlayerMovement::OnPointerDown() {
    // Only notes the wish to grab; the probe happens in the next physics step, so a press and
    // release between two steps catches nothing.
    isTryingGrab = true;
}

void PlayerMovement::OnPointerUp() {
    isTryingGrab = false;
    if (isGrabbing)
        Release();
}

// The joint is expected to bring a Rigidbody with it, as the result of GetComponent is used
// unchecked. Being kinematic, the anchor stays where it is put and the hamster swings from it.
ConfigurableJoint* PlayerMovement::MakeAnchor(const char* name) {
    SceneObject* o = sceneObject().engine().CreateObject(name);
    auto* joint = o->AddComponent<ConfigurableJoint>();
    joint->LockLinearMotion();
    o->GetComponent<Rigidbody>()->SetIsKinematic(true);
    return joint;
}

// grabPoint is written only when something is found. If several colliders qualify, the last one in
// the list supplies both the object and the point. Needs data to be set.
BaseHoockableObject* PlayerMovement::ProbeHand(bool isLeft, Vec3& grabPoint) {
    const PlayerCharacteristics& d = *data;
    Rigidbody* hand = isLeft ? leftHand.get() : rightHand.get();
    const GrabCheckInfo& info = isLeft ? d.LeftGrabInfo() : d.RightGrabInfo();
    if (!hand)
        return nullptr;
    Vec3 c = hand->transform().position() + info.CheckOffset;
    BaseHoockableObject* found = nullptr;
    grabColliders.clear();
    PhysicsWorld::Get().OverlapSphere(c, info.CheckRadius, d.GrabCheckMask(), grabColliders);
    for (Collider* col : grabColliders) {
        if (col->isTrigger())
            continue;
        auto* h = col->GetComponentInParent<BaseHoockableObject>();
        if (!h || h->Priority() == BaseHoockableObject::NEVER_GRABBED)
            continue;
        // The nearest point to the probe's centre, which includes CheckOffset, rather than to the
        // hand itself.
        grabPoint = col->ClosestPoint(c);
        found = h;
    }
    return found;
}

// Uses the same probe and the same left-first order as the grab, so the highlighted object is the
// one a press would catch from this position.
void PlayerMovement::UpdateGrabCandidate() {
    BaseHoockableObject* found = nullptr;
    if (isRunning && !isGrabbing && !isWin && enabled()) {
        Vec3 point;
        found = ProbeHand(true, point);
        if (!found)
            found = ProbeHand(false, point);
    }
    SetGrabCandidate(found);
}

// Keeps at most one object highlighted by this component: the old one is switched off before the
// new one is switched on, and an unchanged candidate is left alone.
void PlayerMovement::SetGrabCandidate(BaseHoockableObject* h) {
    BaseHoockableObject* old = grabCandidate.get();
    if (old == h)
        return;
    if (old)
        old->SetHighlighted(false);
    grabCandidate = h;
    if (h)
        h->SetHighlighted(true);
}

bool PlayerMovement::TryGrabOneHand(bool isLeft) {
    Rigidbody* hand = isLeft ? leftHand.get() : rightHand.get();
    Vec3 grabPoint{0, 0, 0};
    lastHoockableObject.reset();
    if (!hand)
        return false;
    lastHoockableObject = ProbeHand(isLeft, grabPoint);
    BaseHoockableObject* found = lastHoockableObject.get();
    if (!found)
        return false;

    if (auto* a = anim.get())
        a->SetBool(IS_RUNNING, false);
    // Both anchors are made at the first successful grab and reused by later ones.
    if (!leftConnectedJoint)
        leftConnectedJoint = MakeAnchor("Left Connected Joint");
    if (!rightConnectedJoint)
        rightConnectedJoint = MakeAnchor("Right Connected Joint");
    ConfigurableJoint* anchor = isLeft ? leftConnectedJoint.get() : rightConnectedJoint.get();
    // Anchor and hand are brought to the same point before they are joined, so the joint starts
    // with no gap to pull closed.
    anchor->transform().SetPosition(grabPoint);
    hand->transform().SetPosition(grabPoint);
    anchor->SetConnectedBody(hand);
    found->Grab({&anchor->transform()});
    return true;
}

// Needs data to be set. OnPointerUp calls it only while something is held.
void PlayerMovement::Release() {
    const PlayerCharacteristics& d = *data;
    isGrabbing = false;
    // The held hookable may have gone with its object; the hand is let go all the same.
    if (auto* h = lastHoockableObject.get())
        h->Release();
    // Both anchors are let go, so there is no need to know which hand was holding.
    if (auto* j = leftConnectedJoint.get())
        j->SetConnectedBody(nullptr);
    if (auto* j = rightConnectedJoint.get())
        j->SetConnectedBody(nullptr);
    if (auto* a = anim.get())
        a->SetBool(IS_RUNNING, false);
    if (auto* m = master.get()) {
        m->SetState(RagdollState::Dead);
        m->SetMode(RagdollMode::Active);
    }
    if (auto* p = puppet.get())
        p->SetState(BalanceState::Unpinned);
    // Must come before the tumble and the explosion force, or it would wipe out the spin just
    // added.
    if (d.NeedResetVelocityBeforeRelease())
        if (auto* m = master.get())
            for (auto& muscle : m->muscles())
                if (auto* rb = muscle.rigidbody.get())
                    rb->SetVelocity({0, 0, 0});
    Trace::Emit("release");
    AddReleaseTumble();
    // Only the pelvis is pushed, and the joints pull the other bodies along. With the default
    // offset the blast sits below and behind it, which sends the hamster up and forward.
    if (auto* p = pelvis.get())
        p->AddExplosionForce(d.DashingForce(), p->transform().position() + d.ExplosionPosition(),
                             d.ExplosionRadius(), 0, ForceMode::Force);
}

// Draws the probes from the same expressions that GroundCheck and ProbeHand use, so a change there
// has to be repeated here.
void PlayerMovement::OnDrawGizmos() {
    if (!data)
        return;
    const PlayerCharacteristics& d = *data;
    Gizmos::SetColor(Color::Yellow());
    Gizmos::DrawWireSphere(transform().position() + transform().up() * d.GroundCheckLength(),
                           d.GroundCheckRadius());
    Gizmos::SetColor(Color::Blue());
    if (leftHand)
        Gizmos::DrawWireSphere(leftHand->transform().position() + d.LeftGrabInfo().CheckOffset,
                               d.LeftGrabInfo().CheckRadius);
    if (rightHand)
        Gizmos::DrawWireSphere(rightHand->transform().position() + d.RightGrabInfo().CheckOffset,
                               d.RightGrabInfo().CheckRadius);
    if (pelvis) {
        Vec3 p = pelvis->transform().position();
        Gizmos::SetColor(Color::Red());
        Gizmos::DrawWireSphere(p + d.ExplosionPosition(), d.ExplosionRadius());
        // The two balls mark the sideways bounds, beyond which a fallen pelvis is sent back.
        Gizmos::DrawSphere({d.RagdollOffsetX(), p.y, p.z}, 0.4f);
        Gizmos::DrawSphere({-d.RagdollOffsetX(), p.y, p.z}, 0.4f);
    }
}
