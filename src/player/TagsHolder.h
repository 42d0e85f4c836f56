// The tag names the game compares against.
#pragma once

struct TagsHolder {
    static constexpr const char* OBSTACLE = "Obstacle";
    static constexpr const char* RAGDOLL = "Ragdoll";
    static constexpr const char* RELOAD_LEVEL = "ReloadLevel";
};
