// GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace platform::render::shaders {

// A vertex source is linked with the fragment source of the same prefix, so the outputs of one
// must match the inputs of the other.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::render::shaders
