/*
 * Binds component classes to the text names they are created by, through one RegisterComponent
 * call per type. The template argument picks the class and the string is the name, and the two are
 * independent: renaming a class leaves its name as it was, while changing a string breaks the
 * files that use it. SoundSource also gets two of its methods bound by name. No call uses the
 * result of another.
 */
#include "platform/platform.h"

#include "platform/animation/animator.h"
#include "platform/assets/component_registration.h"
#include "platform/audio/sound_on_event.h"
#include "platform/audio/sound_source.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_director.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/debug/gizmos.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/balance_behaviour.h"
#include "platform/ragdoll/ragdoll_master.h"
#include "platform/render/looks_deform.h"
#include "platform/render/shape_renderer.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_follower.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform {

// A new component type needs its own line here, as well as its header above, before a file can
// name it; nothing in this function finds types by itself.
void RegisterPlatformTypes() {
    RegisterComponent<Animator>("Animator");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<VirtualCamera>("VirtualCamera");
    RegisterComponent<ParticleEffect>("ParticleEffect");
    RegisterComponent<PhysicsSettings>("PhysicsSettings");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<CharacterController>("CharacterController");
    RegisterComponent<ConfigurableJoint>("ConfigurableJoint");
    RegisterComponent<RagdollMaster>("RagdollMaster");
    RegisterComponent<BalanceBehaviour>("BalanceBehaviour");
    RegisterComponent<Spline>("Spline");
    RegisterComponent<SplineFollower>("SplineFollower");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<Button>("Button");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<Toggle>("Toggle");
    RegisterComponent<ShapeRenderer>("ShapeRenderer");
    RegisterComponent<RenderEnvironment>("RenderEnvironment");
    RegisterComponent<LooksDeform>("LooksDeform");
    // The name leaves out the audio namespace, so it must differ from the names of types outside
    // that namespace too. Play and Stop are chained onto this registration as member function
    // pointers, which ties the two strings to this type and not to the components registered
    // before or after it.
    RegisterComponent<audio::SoundSource>("SoundSource")
        .Method("Play", &audio::SoundSource::Play)
        .Method("Stop", &audio::SoundSource::Stop);
    RegisterComponent<audio::SoundOnEvent>("SoundOnEvent");
}

}  // namespace platform
