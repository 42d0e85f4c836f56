/*
 * Builds the hamster from two constant tables, one for the animated bones and one for the
 * simulated bodies. The character object and its skeleton come first, then the animator, and last
 * the ragdoll, where each body gets a collider, a mass, a joint to its parent body, its looks and
 * a muscle aimed at a bone. Parts find their parents and bones by name among those already made,
 * so the order of rows in both tables matters. The balance behaviour is attached once the muscles
 * are in place, and the returned struct gathers the pieces the game needs.
 */
#include "player/HamsterRig.h"

#include "player/GameLayers.h"
#include "player/HamsterLooks.h"
#include "player/TagsHolder.h"

using namespace platform;

namespace {

// One bone of the skeleton. A parent's row must stand above its children's, because the lookup
// sees only the bones created so far.
struct BoneSpec {
    const char* name;
    const char* parent;  // null: the character
    // Offset from the parent's pivot, so heights add up along the chain: Head sits at 0.50 + 0.12
    // + 0.36 = 0.98 above the character's origin.
    Vec3 local;
};

// The animated skeleton at rest, relative to the character's feet (pivots of each bone).
const BoneSpec kBones[] = {
    {"Pelvis", nullptr, {0, 0.50f, 0}},
    {"Spine", "Pelvis", {0, 0.12f, 0}},
    {"Head", "Spine", {0, 0.36f, 0}},
    {"UpperArm_L", "Spine", {-0.22f, 0.28f, 0}},
    {"LowerArm_L", "UpperArm_L", {-0.02f, -0.20f, 0}},
    {"Hand_L", "LowerArm_L", {0, -0.12f, 0}},
    {"UpperArm_R", "Spine", {0.22f, 0.28f, 0}},
    {"LowerArm_R", "UpperArm_R", {0.02f, -0.20f, 0}},
    {"Hand_R", "LowerArm_R", {0, -0.12f, 0}},
    {"UpperLeg_L", "Pelvis", {-0.11f, -0.08f, 0}},
    {"LowerLeg_L", "UpperLeg_L", {0, -0.24f, 0}},
    {"Foot_L", "LowerLeg_L", {0, -0.22f, 0}},
    {"UpperLeg_R", "Pelvis", {0.11f, -0.08f, 0}},
    {"LowerLeg_R", "UpperLeg_R", {0, -0.24f, 0}},
    {"Foot_R", "LowerLeg_R", {0, -0.22f, 0}},
};

enum class Shape { Sphere, Capsule };

// One simulated body with its joint and muscle. The anchor must land on the pivot of the bone it
// follows: Hand_L has its centre at y 0.50 and its anchor at 0.20, giving 0.70, which is where
// LowerArm_L pivots (0.50 + 0.12 + 0.28 - 0.20). Moving a bone means adjusting the centre or
// anchor here as well.
struct PartSpec {
    const char* name;
    const char* bone;    // the muscle's target
    const char* parent;  // the jointed body (null for the pelvis)
    Vec3 center;         // body position at rest, relative to the feet
    Shape shape;
    // Height is read for capsules alone; sphere rows leave it at 0.
    float radius, height, mass;
    Vec3 anchor;  // joint pivot in the body's frame
    // The limits are handed to the joint as they stand. The pelvis has no joint, so its zeros are
    // not read.
    float lowX, highX, limitY, limitZ;
    // Leaves the joint's X axis unlimited, so lowX and highX do not restrain it. Both upper arms
    // use this to swing all the way round.
    bool freeX;
};

// Pelvis first: the balance behaviour reads muscle 0 as the pelvis.
// clang-format off
// name, bone, parent, centre, shape, radius, height, mass, anchor, lowX, highX, limitY, limitZ, freeX
const PartSpec kParts[] = {
    {"Pelvis", "Pelvis", nullptr, {0, 0.50f, 0}, Shape::Sphere, 0.20f, 0, 3.0f, {}, 0, 0, 0, 0, false},
    {"Spine", "Spine", "Pelvis", {0, 0.80f, 0}, Shape::Sphere, 0.21f, 0, 2.5f, {0, -0.18f, 0}, -30, 30, 25, 25, false},
    {"Head", "Head", "Spine", {0, 1.12f, 0}, Shape::Sphere, 0.17f, 0, 1.2f, {0, -0.14f, 0}, -40, 40, 45, 30, false},
    {"Arm_L", "UpperArm_L", "Spine", {-0.23f, 0.80f, 0}, Shape::Capsule, 0.055f, 0.26f, 0.4f, {0.01f, 0.10f, 0}, 0, 0, 70, 90, true},
    {"Hand_L", "LowerArm_L", "Arm_L", {-0.24f, 0.50f, 0}, Shape::Sphere, 0.07f, 0, 0.25f, {0, 0.20f, 0}, -140, 10, 20, 20, false},
    {"Arm_R", "UpperArm_R", "Spine", {0.23f, 0.80f, 0}, Shape::Capsule, 0.055f, 0.26f, 0.4f, {-0.01f, 0.10f, 0}, 0, 0, 70, 90, true},
    {"Hand_R", "LowerArm_R", "Arm_R", {0.24f, 0.50f, 0}, Shape::Sphere, 0.07f, 0, 0.25f, {0, 0.20f, 0}, -140, 10, 20, 20, false},
    {"Leg_L", "UpperLeg_L", "Pelvis", {-0.11f, 0.30f, 0}, Shape::Capsule, 0.075f, 0.26f, 0.6f, {0, 0.12f, 0}, -100, 40, 25, 35, false},
    {"Shin_L", "LowerLeg_L", "Leg_L", {-0.11f, 0.09f, 0}, Shape::Capsule, 0.065f, 0.26f, 0.45f, {0, 0.09f, 0}, -5, 140, 5, 5, false},
    {"Leg_R", "UpperLeg_R", "Pelvis", {0.11f, 0.30f, 0}, Shape::Capsule, 0.075f, 0.26f, 0.6f, {0, 0.12f, 0}, -100, 40, 25, 35, false},
    {"Shin_R", "LowerLeg_R", "Leg_R", {0.11f, 0.09f, 0}, Shape::Capsule, 0.065f, 0.26f, 0.45f, {0, 0.09f, 0}, -5, 140, 5, 5, false},
};
// clang-format on

}  // namespace

// Every object is created through the engine, and the struct only points at some of them.
HamsterRig BuildHamsterRig(Engine& engine, Vec3 feet) {
    HamsterRig rig;
    // The capsule keeps a skin's gap to the ground; the rig stands on that gap.
    Vec3 base = feet + Vec3{0, 0.08f, 0};
    rig.root = rig.character = engine.CreateObject("Hamster");
    rig.character->transform().SetPosition(base);
    rig.character->SetLayer(GameLayers::Player);
    rig.controller = rig.character->AddComponent<CharacterController>();
    rig.controller->SetRadius(0.3f);
    rig.controller->SetHeight(1.2f);
    // Half of the 1.2 height, which puts the bottom of the capsule at the character's origin.
    rig.controller->SetCenter({0, 0.6f, 0});

    std::vector<std::pair<const char*, Transform*>> bones;
    auto boneNamed = [&](const char* name) -> Transform* {
        for (auto& [n, t] : bones)
            if (std::string_view(n) == name)
                return t;
        // An unknown name yields null, and so does a parent listed below its child.
        return nullptr;
    };
    for (const BoneSpec& b : kBones) {
        Transform* parent = b.parent ? boneNamed(b.parent) : &rig.character->transform();
        SceneObject* o = engine.CreateObject(b.name, parent);
        o->transform().SetLocalPosition(b.local);
        bones.emplace_back(b.name, &o->transform());
    }
    rig.anim = rig.character->AddComponent<Animator>();
    rig.anim->builtinController = "Hamster";
    // Comes after the skeleton is complete and the controller is named, so both are there when the
    // animator binds.
    rig.anim->Rebind();

    SceneObject* ragdoll = engine.CreateObject("Ragdoll", &rig.root->transform());
    std::vector<std::pair<const char*, Rigidbody*>> bodies;
    auto bodyNamed = [&](const char* name) -> Rigidbody* {
        for (auto& [n, b] : bodies)
            if (std::string_view(n) == name)
                return b;
        return nullptr;
    };
    rig.master = ragdoll->AddComponent<RagdollMaster>();
    rig.master->SetTargetRoot(&rig.character->transform());
    // Rows run parent before child, and the position of a row becomes the index of its muscle.
    for (const PartSpec& p : kParts) {
        // The suffix keeps a body apart from the bone of the same name, such as "Pelvis" and
        // "Pelvis Body".
        SceneObject* o = engine.CreateObject(std::string(p.name) + " Body", &ragdoll->transform());
        o->SetLayer(GameLayers::Ragdoll);
        o->SetTag(TagsHolder::RAGDOLL);
        // A world position: with the feet at y 0 the pelvis body starts at 0.08 + 0.50 = 0.58,
        // level with its bone.
        o->transform().SetPosition(base + p.center);
        if (p.shape == Shape::Sphere) {
            o->AddComponent<SphereCollider>()->SetRadius(p.radius);
        } else {
            auto* c = o->AddComponent<CapsuleCollider>();
            c->SetRadius(p.radius);
            c->SetHeight(p.height);
        }
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(p.mass);
        rb->SetDrag(0.05f);
        rb->SetAngularDrag(1.0f);
        // The pelvis is the root of the jointed bodies and hangs from nothing.
        if (p.parent) {
            auto* j = o->AddComponent<ConfigurableJoint>();
            j->anchor = p.anchor;
            j->LockLinearMotion();
            j->angularXMotion = p.freeX ? JointMotion::Free : JointMotion::Limited;
            j->angularYMotion = JointMotion::Limited;
            j->angularZMotion = JointMotion::Limited;
            j->lowAngularXLimit = p.lowX;
            j->highAngularXLimit = p.highX;
            j->angularYLimit = p.limitY;
            j->angularZLimit = p.limitZ;
            // The parent body is already in the list and both bodies stand in their rest places,
            // so the joint connects them in the rest pose.
            j->SetConnectedBody(bodyNamed(p.parent));
        }
        AddHamsterLooks(*o, p.name);
        bodies.emplace_back(p.name, rb);
        Muscle m;
        m.rigidbody = rb;
        m.target = boneNamed(p.bone);
        rig.master->muscles().push_back(m);
    }
    rig.puppet = ragdoll->AddComponent<BalanceBehaviour>();
    rig.puppet->master = rig.master;
    rig.puppet->groundLayers =
        GameLayers::Mask(GameLayers::Ground) | GameLayers::Mask(GameLayers::Default);
    // Enabled before the master was known: attach again now that it is.
    rig.puppet->SetEnabled(false);
    rig.puppet->SetEnabled(true);
    // These names must match rows of kParts, or the fields stay null.
    rig.pelvis = bodyNamed("Pelvis");
    rig.leftHand = bodyNamed("Hand_L");
    rig.rightHand = bodyNamed("Hand_R");
    return rig;
}
