#pragma once
#include <vector>

#include "platform/render/null/NullDevice.h"

namespace hitch::platform {

/// The null device that also logs every command of the frame, for benchmarks and tests of
/// what the pipeline asks a driver to do. The log is reused from frame to frame.
class RecordingDevice final : public NullDevice {
public:
    enum class Op { SetTarget, Viewport, Scissor, Clear, Constants, Instances, Draw, Blit, Lines };
    struct Command {
        Op op = Op::Draw;
        uint32_t target = 0;  ///< SetTarget
        DrawItem draw;        ///< Draw
        uint32_t count = 0;   ///< instances uploaded, lines
        bool clearColor = false, clearDepth = false;
        Color color;
        int rect[4] = {0, 0, 0, 0};  ///< Viewport, Scissor: x, y, width, height
    };

    std::string Name() const override { return "recording"; }

    void SetTarget(uint32_t target) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissor(int x, int y, int width, int height) override;
    void Clear(bool color, Color c, bool depth) override;
    void SetFrameConstants(const FrameConstants& constants) override;
    void UploadInstances(const Matrix4x4* matrices, uint32_t count) override;
    void Draw(const DrawItem& item) override;
    void Blit(uint32_t source, bool toneMap, const Material* material) override;
    void DrawLines(const std::vector<Vector3>& points, const std::vector<Color>& colors,
                   bool depthTest) override;
    void EndFrame() override;

    /// Commands of the frame being recorded (cleared by BeginFrameLog or after EndFrame).
    const std::vector<Command>& Log() const { return log_; }
    /// Commands of the last complete frame.
    const std::vector<Command>& LastFrame() const { return last_; }
    int LastFrameDraws(bool shadowPass) const;
    /// The matrices of every instance upload of the last complete frame, in upload order.
    const std::vector<Matrix4x4>& LastFrameInstances() const { return lastInstances_; }
    /// The view-projection of every frame-constants change of the last complete frame.
    const std::vector<Matrix4x4>& LastFrameViews() const { return lastViews_; }

private:
    std::vector<Command> log_, last_;
    std::vector<Matrix4x4> instances_, lastInstances_, views_, lastViews_;
};

}  // namespace hitch::platform
