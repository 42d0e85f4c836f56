#include "level/TilesManager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"

using namespace platform;

bool TilesManager::CheckFields(std::string& why) const {
    // A count below zero lays none.
    const long long total = static_cast<long long>(startTiles.size()) + std::max(startCount, 0);
    if (total > kMaxStartTiles) {
        why = "startCount " + std::to_string(startCount) + " with " +
              std::to_string(startTiles.size()) + " start tiles: a track lays at most " +
              std::to_string(kMaxStartTiles) + " tiles at its start";
        return false;
    }
    return true;
}

void TilesManager::OnCreate() {
    if (spawnOnStart) {
        SceneObject* tiles = sceneObject().engine().CreateObject("Tiles");
        tiles->transform().SetPosition({0, 0, 0});
        tiles->transform().SetRotation(Quat::Euler({0, 0, 0}));
        parent = &tiles->transform();
        for (const PrefabRef& t : startTiles)
            if (!SpawnTile(t))
                break;
    }
    for (int i = 0; i < startCount && !stopped; ++i)
        if (const PrefabRef* t = GetRandomTile())
            SpawnTile(*t);
}

const PrefabRef* TilesManager::GetRandomTile() const {
    if (mainTiles.empty())
        return nullptr;
    return &mainTiles[static_cast<size_t>(Random::Range(0, static_cast<int>(mainTiles.size())))];
}

bool TilesManager::SpawnTile(const PrefabRef& prefab) {
    if (stopped)
        return false;
    SceneObject* o = Instantiate(prefab, parent.get());
    if (!o) {
        stopped = true;  // the loader has logged why
        return false;
    }
    Tile* tile = o->GetComponent<Tile>();
    // The next tile is placed from this one's end marker, and this one from its start marker:
    // a template without both would put the rest of the track anywhere.
    if (!tile || !tile->StartPosition() || !tile->EndPosition()) {
        const char* what = !tile                    ? "has no Tile component"
                           : !tile->StartPosition() ? "has no start marker (startPosition)"
                                                    : "has no end marker (endPosition)";
        Log::Error("TilesManager: tile template '" + prefab.Describe() + "' " + what +
                   "; laying the track stops here");
        sceneObject().engine().DestroyImmediate(o);
        stopped = true;
        return false;
    }
    Transform& t = o->transform();
    Tile* last = nullptr;
    while (!currTiles.empty() && !(last = currTiles.back().get()))
        currTiles.pop_back();  // destroyed by something else: the track ends before it
    if (!last)
        t.SetPosition(t.localPosition());
    else
        t.SetPosition(last->EndPosition()->position() +
                      (t.position() - tile->StartPosition()->position()));
    currTiles.emplace_back(tile);
    return true;
}

void TilesManager::RemoveTile(Tile* tile) {
    for (auto it = currTiles.begin(); it != currTiles.end(); ++it)
        if (it->get() == tile) {
            currTiles.erase(it);
            break;
        }
    // The given tile goes whether or not this manager laid it.
    if (tile)
        sceneObject().engine().Destroy(&tile->sceneObject());
    if (const PrefabRef* t = GetRandomTile())
        SpawnTile(*t);
}
