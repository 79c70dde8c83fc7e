/*
 * Builds a grid mesh row by row, with one vertex per crossing shared by the cells around it, and
 * joins the vertices into two triangles per cell.
 */
#include "ui/MeshUtility.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/render/Mesh.h"

namespace hitch {

using namespace platform;

std::shared_ptr<Mesh> MeshUtility::CreateQuad(Vector2 gridSize, float vertexSpace, float defaultHeight) {
    // Rounds down to whole cells: a width of 10 at a spacing of 3 gives 3. A spacing of zero or
    // less gives 0 cells and so ends in the exception, not in a division by zero.
    const int m = vertexSpace > 0 ? static_cast<int>(std::floor(gridSize.x / vertexSpace)) : 0;
    const int n = vertexSpace > 0 ? static_cast<int>(std::floor(gridSize.y / vertexSpace)) : 0;
    if (m <= 0 || n <= 0)
        throw std::invalid_argument("MeshUtility.CreateQuad: the grid needs at least one cell per axis");
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;
    vertices.reserve(static_cast<size_t>((m + 1) * (n + 1)));
    // Rows run along i with m + 1 vertices each; for m = 3, crossing (1, 2) is vertex 6.
    auto index = [m](int i, int j) { return i * (m + 1) + j; };
    auto addQuad = [&](int lb, int lt, int rt, int rb) {
        if (lb < 0 || lt < 0 || rt < 0 || rb < 0) return;
        // Both triangles share the lt–rb diagonal and wind the same way; reversing one would turn
        // its normal against the other's.
        triangles.insert(triangles.end(),
                         {static_cast<uint32_t>(lb), static_cast<uint32_t>(lt), static_cast<uint32_t>(rb),
                          static_cast<uint32_t>(lt), static_cast<uint32_t>(rt), static_cast<uint32_t>(rb)});
    };
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= m; ++j) {
            // Spacing comes from the size divided by the cell count, so the grid fills its full
            // width: 3 cells across 10 are 3.33 wide each and run from -5 to 5.
            vertices.emplace_back(j * gridSize.x / m - gridSize.x / 2, defaultHeight,
                                  i * gridSize.y / n - gridSize.y / 2);
            uv.emplace_back(static_cast<float>(j) / m, static_cast<float>(i) / n);
            if (i > 0 && j > 0) addQuad(index(i - 1, j - 1), index(i, j - 1), index(i, j), index(i - 1, j));
        }
    auto mesh = std::make_shared<Mesh>("Grid");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->SetUV(std::move(uv));
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    // Tangents come last because they are derived from the normals and the uv.
    mesh->RecalculateTangents();
    return mesh;
}

}  // namespace hitch
