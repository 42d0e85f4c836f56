// The primitive meshes on the CPU: positions, normals and texture coordinates of a unit box,
// sphere, capsule and cylinder (see MeshKind), with triangles wound counter-clockwise seen from
// outside, each at a few levels of detail for near and far. The GL renderer uploads each once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"

namespace platform::render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

/// Levels of detail of the round meshes, 0 the finest; a box is the same at every level.
inline constexpr int kMeshDetails = 3;

/// The coarsest level whose outline stays within about a pixel of the true round one, for a
/// mesh whose bounding sphere is `pixels` in radius where it is drawn.
int DetailFor(MeshKind kind, float pixels);

/// The mesh at a level of detail (clamped to those there are). The capsule is a sphere cut at
/// its equator with the equator ring doubled: the renderer pushes the two halves apart along y
/// to make the straight part.
MeshData BuildMesh(MeshKind kind, int detail = 0);

}  // namespace platform::render
