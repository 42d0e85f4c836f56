// Lays the level's track when its object is created: the start tiles in order, then
// `startCount` tiles drawn at random from the main tiles, each placed so that its start marker
// meets the end marker of the tile before it (a pure translation). One per level scene.
#pragma once

#include <vector>

#include "level/Tile.h"
#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class TilesManager : public platform::Component {
  public:
    /// Removes a laid tile and lays one random main tile at the end of the track.
    void RemoveTile(Tile* tile);

    /// Every tile laid so far, in laying order (the last is the end of the track).
    const std::vector<platform::Ref<Tile>>& CurrTiles() const { return currTiles; }
    /// The container of the tiles ("Tiles"), or null when spawnOnStart is off.
    platform::Transform* Parent() const { return parent.get(); }

    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }

    /// The most tiles a track lays at its start: far more than any level, far fewer than
    /// would exhaust memory.
    static constexpr int kMaxStartTiles = 1000;
    /// The start tiles and startCount lay at most kMaxStartTiles together.
    bool CheckFields(std::string& why) const;

    template <class V>
    void Reflect(V& v) {
        v("spawnOnStart", spawnOnStart);
        v("startCount", startCount);
        v("startTiles", startTiles);
        v("mainTiles", mainTiles);
    }

  private:
    /// Lays one template; false when it cannot be chained (laying stops then).
    bool SpawnTile(const platform::PrefabRef& prefab);
    const platform::PrefabRef* GetRandomTile() const;

    bool spawnOnStart = true;
    int startCount = 10;
    std::vector<platform::PrefabRef> startTiles;
    std::vector<platform::PrefabRef> mainTiles;
    std::vector<platform::Ref<Tile>> currTiles;
    platform::Ref<platform::Transform> parent;
    /// Set when a template could not be chained: nothing more is laid in this scene.
    bool stopped = false;
};
