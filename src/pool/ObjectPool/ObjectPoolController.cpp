#include "pool/ObjectPool/ObjectPoolController.h"

#include <set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace Brimwell::ObjectPool {

std::string ObjectPoolController::EntryName(const PoolableObjectDataRef& data) {
    return data.path.empty() ? std::string("(unnamed)") : data.path;
}

void ObjectPoolController::OnCreate() {
    InitPool();
    isInited = true;
    OnPoolInit.Invoke();
}

void ObjectPoolController::InitPool() {
    for (size_t i = 0; i < dataList.size(); ++i) {
        const PoolableObjectDataRef& data = dataList[i];
        std::string field = "dataList[" + std::to_string(i) + "]";
        // Bad entries are skipped with a message naming the field; the rest of the pool fills.
        if (!data) {
            platform::Log::Error("ObjectPoolController '" + name() + "': field '" + field +
                                 "': an empty PoolableObjectData reference; the entry is skipped");
            continue;
        }
        if (queue.count(data.get())) {
            platform::Log::Error("ObjectPoolController '" + name() + "': field '" + field +
                                 "': data '" + EntryName(data) +
                                 "' is in the pool already; the entry is skipped");
            continue;
        }
        if (!data->Prefab().IsValid()) {
            platform::Log::Error(data.path +
                                 ": field 'prefab': no template is set; the entry is skipped");
            continue;
        }
        int count = data->InitCount();
        if (count < 0) {
            platform::Log::Error(data.path + ": field 'initCount': " + std::to_string(count) +
                                 " is below zero; no copies are made ahead");
            count = 0;
        }
        auto& q = queue[data.get()];
        for (int n = 0; n < count; ++n) {
            platform::SceneObject* go = MakeCopy(data);
            if (!go)
                break;  // the loader has logged why; later requests try again
            go->SetActive(false);
            go->GetComponent<PoolInformation>()->idle = true;
            q.push_back(go);
            ++counts_.madeAtStart;
        }
    }
}

platform::SceneObject* ObjectPoolController::MakeCopy(const PoolableObjectDataRef& data) {
    // Copies are made through the container so that their components receive their injected
    // fields. A controller made without one still works, on the scene's container.
    // (Looked up at each use: a scene's container goes with its scene.)
    platform::DiContainer* di = container;
    if (!di) {
        if (!warnedNoContainer)
            platform::Log::Warning(
                "ObjectPoolController '" + name() +
                "': no container was injected; the scene's container makes the copies");
        warnedNoContainer = true;
        di = &platform::DiSystem::SceneContainer();
    }
    platform::SceneObject* go = di->InstantiatePrefab(data->Prefab());
    if (!go)
        return nullptr;
    AddPoolInformation(*go, data);
    // A copy made while a level is open would otherwise go with that level.
    platform::Engine& engine = sceneObject().engine();
    if (engine.IsKeptAcrossLoads(sceneObject()))
        engine.KeepAcrossLoads(*go);
    return go;
}

void ObjectPoolController::AddPoolInformation(platform::SceneObject& go,
                                              const PoolableObjectDataRef& data) {
    auto* info = go.AddComponent<PoolInformation>();
    info->ObjectPool = this;
    info->Data = data;
}

platform::SceneObject* ObjectPoolController::GetObject(const PoolableObjectDataRef& data,
                                                       platform::Vec3 position) {
    auto it = data ? queue.find(data.get()) : queue.end();
    if (it == queue.end()) {
        platform::Log::Error("ObjectPoolController '" + name() + "': data '" + EntryName(data) +
                             "' is not in 'dataList'");
        return nullptr;
    }
    auto& q = it->second;
    // Copies destroyed from outside (with their scene, say) are dropped, not handed out.
    while (!q.empty() && !q.front())
        q.pop_front();
    platform::SceneObject* go;
    if (q.empty()) {
        go = MakeCopy(data);
        if (!go)
            return nullptr;
        ++counts_.madeOnDemand;
    } else {
        go = q.front().get();
        q.pop_front();
    }
    go->GetComponent<PoolInformation>()->idle = false;
    ++counts_.gets;
    go->transform().SetPosition(position);
    go->SetActive(true);
    return go;
}

bool ObjectPoolController::ReturnObject(platform::SceneObject* go) {
    PoolInformation* info = go && go->IsAlive() ? go->GetComponent<PoolInformation>() : nullptr;
    if (!info) {
        platform::Log::Error("Для объекта " + (go && go->IsAlive() ? go->name() : "null") +
                             " не найден пул");
        return false;
    }
    auto it = info->Data ? queue.find(info->Data.get()) : queue.end();
    if (it == queue.end()) {
        platform::Log::Error("Object " + go->name() + " is not of pool '" + name() + "'");
        return false;
    }
    // Queued twice, one copy would later be handed to two callers at once.
    if (info->idle) {
        platform::Log::Error("Object " + go->name() + " is back in the pool already");
        return false;
    }
    go->SetActive(false);
    go->transform().SetParent(nullptr, true);
    info->idle = true;
    it->second.push_back(go);
    ++counts_.returns;
    return true;
}

size_t ObjectPoolController::IdleCount(const PoolableObjectDataRef& data) const {
    auto it = data ? queue.find(data.get()) : queue.end();
    if (it == queue.end())
        return 0;
    size_t n = 0;
    for (const auto& o : it->second)
        n += o ? 1 : 0;
    return n;
}

}  // namespace Brimwell::ObjectPool
