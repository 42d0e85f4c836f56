/*
 * Builds the containers as scenes load and fills components from them. A loaded scene's installers
 * are gathered from its roots, all of them bind into one container, and then the same roots are
 * injected from it. The state belongs to the engine and holds the program-wide container and one
 * scene container, which looks up in the program-wide one whatever it lacks itself.
 */
#include "platform/di/container.h"

#include <functional>

#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

void DiContainer::Inject(Component& component) {
    Injector injector(*this);
    component.InjectFields(injector);
}

void DiContainer::InjectTree(SceneObject& root) {
    for (size_t i = 0; i < root.components().size(); ++i) {
        Component& c = *root.components()[i];
        if (c.IsAlive())
            Inject(c);
    }
    // Copied on purpose: children() returns a reference to the live list, and re-parenting during
    // injection would change the vector under the loop.
    auto children = root.transform().children();
    for (Transform* child : children)
        InjectTree(child->sceneObject());
}

SceneObject* DiContainer::InstantiatePrefab(const PrefabRef& prefab, Transform* parent) {
    return SceneLoader::InstantiateLive(Engine::Current(), prefab, parent,
                                        [this](SceneObject& o) { InjectTree(o); });
}

namespace {

/// Holds the containers of one engine; scene containers go with their scene.
class DiState {
  public:
    std::unique_ptr<DiContainer> project;
    std::unique_ptr<DiContainer> scene;
    int sceneHandle = 0;

    DiContainer& Project() {
        if (!project)
            project = std::make_unique<DiContainer>(nullptr, "program-wide container");
        return *project;
    }
};

// Walks parents before children. The order matters because a container keeps one instance per
// type, so of two installers binding the same type the later one in this walk wins. A disabled
// installer is skipped, but its children are still searched.
void CollectInstallers(SceneObject& o, std::vector<Installer*>& out) {
    for (auto* i : o.GetComponents<Installer>())
        if (i->enabled())
            out.push_back(i);
    for (Transform* c : o.transform().children())
        CollectInstallers(c->sceneObject(), out);
}

void OnSceneLoaded(Engine& engine, const SceneInfo& scene, std::vector<SceneObject*>& roots) {
    DiState& di = engine.State<DiState>();
    std::vector<Installer*> installers;
    for (SceneObject* r : roots)
        CollectInstallers(*r, installers);
    DiContainer* target;
    if (scene.buildIndex == 0) {
        // The boot scene builds the program-wide container; its objects live for the run.
        target = &di.Project();
        engine.KeepSceneAcrossLoads(scene.handle);
    } else {
        // The assignment destroys the previous scene's container, so a DiContainer pointer taken
        // from it must not be used past this point.
        di.scene = std::make_unique<DiContainer>(&di.Project(), "container of " + scene.name);
        di.sceneHandle = scene.handle;
        target = di.scene.get();
    }
    // Every installer binds before the first injection, so a component can receive an instance
    // bound by an installer under another root.
    for (Installer* i : installers)
        i->InstallBindings(*target);
    for (SceneObject* r : roots)
        if (r->IsAlive())
            target->InjectTree(*r);
}

}  // namespace

void DiSystem::Install(Engine& engine) {
    engine.State<DiState>();
    engine.AddSceneLoadedHook(&OnSceneLoaded);
}

DiContainer& DiSystem::ProjectContainer() {
    return Engine::Current().State<DiState>().Project();
}

// The handle comparison keeps a container from serving a scene it was not built for: if the active
// scene is another one, the program-wide container answers.
DiContainer& DiSystem::SceneContainer() {
    Engine& engine = Engine::Current();
    DiState& di = engine.State<DiState>();
    if (di.scene && di.sceneHandle == engine.activeScene().handle)
        return *di.scene;
    return di.Project();
}

}  // namespace platform
