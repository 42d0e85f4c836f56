// The primitive meshes on the CPU: positions, normals and texture coordinates of a unit box,
// sphere, capsule and cylinder (see MeshKind), with triangles wound counter-clockwise seen from
// outside. The GL renderer uploads each once.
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

/// The capsule is a sphere cut at its equator with the equator ring doubled: the renderer
/// pushes the two halves apart along y to make the straight part.
MeshData BuildMesh(MeshKind kind);

}  // namespace platform::render
