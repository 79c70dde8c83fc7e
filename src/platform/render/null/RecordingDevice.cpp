/*
 * Turns each device call into a Command appended to log_, while matrices go to instances_ and
 * views_ beside it. EndFrame hands all three over to their last-frame counterparts, so the
 * LastFrame accessors change only there. Resource calls are not logged; NullDevice answers them.
 */
#include "platform/render/null/RecordingDevice.h"

namespace hitch::platform {

namespace {
RecordingDevice::Command Make(RecordingDevice::Op op) {
    RecordingDevice::Command c;
    c.op = op;
    return c;
}
}  // namespace

void RecordingDevice::SetTarget(uint32_t target) {
    Command c = Make(Op::SetTarget);
    c.target = target;
    log_.push_back(c);
}

void RecordingDevice::SetViewport(int x, int y, int width, int height) {
    Command c = Make(Op::Viewport);
    c.rect[0] = x, c.rect[1] = y, c.rect[2] = width, c.rect[3] = height;
    log_.push_back(c);
}
void RecordingDevice::SetScissor(int x, int y, int width, int height) {
    Command c = Make(Op::Scissor);
    c.rect[0] = x, c.rect[1] = y, c.rect[2] = width, c.rect[3] = height;
    log_.push_back(c);
}

void RecordingDevice::Clear(bool color, Color c, bool depth) {
    Command cmd = Make(Op::Clear);
    cmd.clearColor = color;
    cmd.clearDepth = depth;
    cmd.color = c;
    log_.push_back(cmd);
}

void RecordingDevice::SetFrameConstants(const FrameConstants& constants) {
    views_.push_back(constants.viewProjection);
    log_.push_back(Make(Op::Constants));
}

void RecordingDevice::UploadInstances(const Matrix4x4* matrices, uint32_t count) {
    // Uploads lie end to end, and the count in each Instances command tells them apart: counts 3
    // and 2 occupy matrices 0–2 and 3–4.
    instances_.insert(instances_.end(), matrices, matrices + count);
    Command c = Make(Op::Instances);
    c.count = count;
    log_.push_back(c);
}

void RecordingDevice::Draw(const DrawItem& item) {
    Command c = Make(Op::Draw);
    c.draw = item;
    c.count = item.instanceCount;
    log_.push_back(c);
}

void RecordingDevice::Blit(uint32_t, bool, const Material*) {
    log_.push_back(Make(Op::Blit));
}

void RecordingDevice::DrawLines(const std::vector<Vector3>& points, const std::vector<Color>&, bool) {
    Command c = Make(Op::Lines);
    // Two points make one line, so 6 points log 3 and an odd last point is not counted.
    c.count = static_cast<uint32_t>(points.size() / 2);
    log_.push_back(c);
}

void RecordingDevice::EndFrame() {
    // Swapping and then clearing keeps both buffers' capacity; clear drops the commands of the
    // frame before last, which the swap brought back.
    last_.swap(log_);
    log_.clear();
    lastInstances_.swap(instances_);
    instances_.clear();
    lastViews_.swap(views_);
    views_.clear();
}

int RecordingDevice::LastFrameDraws(bool shadowPass) const {
    int n = 0;
    // Counts draw commands, not instances: one draw of 500 instances adds 1.
    for (const Command& c : last_)
        if (c.op == Op::Draw && c.draw.shadowCaster == shadowPass) ++n;
    return n;
}

}  // namespace hitch::platform
