#pragma once

namespace hitch::platform {

/// How every built-in vertex stage begins: the attribute locations the render devices bind
/// meshes and instances to (the model matrix takes locations 6-9), and the camera's uniforms.
inline constexpr char kShaderVertexInputs[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUV0;
layout(location = 5) in vec4 aColor;
layout(location = 6) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uBaseMapST;
)";

/// How the fragment stages of the flat shaders (particles, grey UI) begin: uv and colour in,
/// one colour out, tinted by the base colour and map.
inline constexpr char kShaderFlatFragmentInputs[] = R"(
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
)";

}  // namespace hitch::platform
