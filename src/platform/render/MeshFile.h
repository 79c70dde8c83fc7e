#pragma once
#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace hitch::platform {

/// Reads a mesh file: a JSON object of flat number arrays, "vertices" (x, y, z per vertex),
/// optional "normals" (x, y, z), "uv" (u, v) and "colors" (r, g, b, a), and "triangles"
/// (three vertex indices each, clockwise seen from the front). Every problem is an AssetError
/// naming the file and the member.
std::shared_ptr<Mesh> ReadMeshFile(const std::string& jsonText, const std::string& file);

}  // namespace hitch::platform
