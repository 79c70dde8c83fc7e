#pragma once
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/render/GpuSlot.h"

namespace hitch::platform {

/// How a shader's fragments are lit; the pipeline feeds each kind the uniforms it needs.
enum class ShaderLighting {
    Lit,       ///< main light with shadows, point lights, ambient, fog
    Unlit,     ///< colour × texture × vertex colour, fog
    Particle,  ///< like Unlit, no fog, vertex colour carries the particle's colour
    UI,        ///< like Unlit, in screen space
};

/// A GPU program written once for GLSL ES 3.00 and GLSL 3.30 core: the sources carry no
/// #version line; the device puts the right one in front. Vertex inputs and uniforms follow
/// the names of the built-in shaders (see the GL backend).
class Shader final : public Object {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource, ShaderLighting lighting);
    ~Shader() override;

    /// A built-in shader: "Hitch/Lit", "Hitch/Unlit", "Hitch/Particle", "Hitch/UI",
    /// "Hitch/UIGray"; or a shader added with Register. Null when unknown.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(std::shared_ptr<Shader> shader);

    const std::string& VertexSource() const { return vertexSource_; }
    const std::string& FragmentSource() const { return fragmentSource_; }
    ShaderLighting Lighting() const { return lighting_; }
    /// Device program, compiled on first use; 0 without a device. Compile errors throw
    /// std::runtime_error naming the shader and the driver's message.
    uint32_t DeviceProgram();

protected:
    void OnDestroyRequested() override;

private:
    std::string vertexSource_, fragmentSource_;
    ShaderLighting lighting_;
    GpuSlot gpu_;
};

}  // namespace hitch::platform
