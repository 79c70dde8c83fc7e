/*
 * Compares frames drawn from the pipeline's kept renderer list with frames drawn from a newly
 * gathered one. For each case a small scene is built on the recording device and drawn until it
 * settles, then changed and drawn again, and finally drawn after the list is forced to be gathered
 * anew. The recorded draws, matrices and counts of the last two frames must be equal. The
 * pipeline's rebuild counter tells which frames had to gather the list.
 */
#include <cstring>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/null/RecordingDevice.h"

namespace hitch::platform::test {

namespace {

/// What a frame asked the device for: every draw, every instance matrix and every view
/// (the camera's and the shadow map's), compared bit for bit.
struct RecordedFrame {
    // Equality is defaulted, so a field added here joins the comparison by itself. Materials are
    // compared by address, which works because the compared frames come from the same running
    // scene.
    struct Draw {
        bool shadowCaster, receiveShadows;
        uint32_t mesh, firstIndex, indexCount, firstInstance, instanceCount;
        const Material* material;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws;
    std::vector<float> instances, views;
    int visible = 0, culled = 0, casters = 0;
    bool operator==(const RecordedFrame&) const = default;
};

// Flattens each matrix row by row into 16 floats, so that a whole frame's matrices can be compared
// as one vector.
void AppendMatrices(std::vector<float>& out, const std::vector<Matrix4x4>& matrices) {
    for (const Matrix4x4& m : matrices)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) out.push_back(m(r, c));
}

// Plain pointers that own nothing. After a case destroys an object its pointer must not be used
// again; the scene is filled anew for every case.
struct ListScene {
    Camera* camera;
    GameObject *near, *parent, *child, *far, *other;
    MeshRenderer* Renderer(GameObject* go) const { return go->GetComponent<MeshRenderer>(); }
};

// The optional first step runs before any frame is drawn, so its effect is already in the kept
// list when the second step makes the change under test.
struct ListChange {
    const char* change;
    std::function<void(ListScene&)> before;  ///< the state the list is built in (may be empty)
    std::function<void(ListScene&)> apply;
    bool poseOnly;  ///< followed without gathering the list anew
};

}  // namespace

class RenderListTest : public RenderFixture {
protected:
    // Copies the last frame out of the device, so the result stays valid while later frames are
    // drawn. It must follow a Frame call, and the cast holds only after Start with the recording
    // backend.
    RecordedFrame Record() {
        const auto& device = static_cast<RecordingDevice&>(render_->Device());
        RecordedFrame r;
        for (const auto& c : device.LastFrame())
            if (c.op == RecordingDevice::Op::Draw)
                r.draws.push_back({c.draw.shadowCaster, c.draw.receiveShadows, c.draw.mesh, c.draw.firstIndex,
                                   c.draw.indexCount, c.draw.firstInstance, c.draw.instanceCount,
                                   c.draw.material});
        AppendMatrices(r.instances, device.LastFrameInstances());
        AppendMatrices(r.views, device.LastFrameViews());
        const RenderStats& stats = render_->Pipeline().Stats();
        r.visible = stats.visibleRenderers;
        r.culled = stats.culledRenderers;
        r.casters = stats.shadowCasters;
        return r;
    }
};

// The renderer list kept between frames follows every change that changes a frame: after each,
// the frame drawn from the kept list is the frame a list gathered from nothing draws, and poses
// are followed without gathering anew.
TEST_F(RenderListTest, AKeptListDrawsWhatAFreshListDrawsAfterEveryChange) {
    const std::vector<ListChange> cases = {
        {"an object moves into view",
         {},
         [](ListScene& s) {
             // From x = 300 into the picture: even an object that was culled before must appear
             // without a rebuild.
             s.far->GetTransform()->SetPosition({1, 0.5f, 3});
         },
         true},
        {"a parent moves its child",
         {},
         [](ListScene& s) {
             // The child is not touched itself. With its local offset of (0, 1.5, 0) it ends at
             // (-2, 2, -1), and its instance matrix has to follow.
             s.parent->GetTransform()->SetPosition({-2, 0.5f, -1});
         },
         true},
        {"an object turns and grows",
         {},
         [](ListScene& s) {
             s.other->GetTransform()->SetEulerAngles({0, 40, 0});
             s.other->GetTransform()->SetLocalScale({3, 1, 1});
         },
         true},
        {"an object is deactivated", {}, [](ListScene& s) { s.near->SetActive(false); }, false},
        {"an object is activated", [](ListScene& s) { s.near->SetActive(false); },
         [](ListScene& s) { s.near->SetActive(true); }, false},
        {"a parent is deactivated", {}, [](ListScene& s) { s.parent->SetActive(false); }, false},
        {"an object is destroyed", {}, [](ListScene& s) { Object::Destroy(s.near); }, false},
        {"an object leaves the camera's layers", {}, [](ListScene& s) { s.near->SetLayer(5); }, false},
        {"a material is replaced",
         {},
         [](ListScene& s) { s.Renderer(s.near)->SetSharedMaterial(std::make_shared<Material>()); },
         false},
        {"a material turns transparent",
         {},
         [](ListScene& s) { s.Renderer(s.near)->SharedMaterial()->SetRenderQueue(3000); },
         false},
        {"a material stops casting shadows",
         {},
         [](ListScene& s) { s.Renderer(s.near)->SharedMaterial()->SetCastsShadows(false); },
         false},
        {"a mesh is replaced",
         {},
         [](ListScene& s) { s.near->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateSphere()); },
         false},
        {"a mesh's bounds change",
         {},
         [](ListScene& s) {
             // The vertices stay where they are; only the box moves 80 units aside. The frame can
             // differ only through what is worked out from bounds, such as culling.
             s.near->GetComponent<MeshFilter>()->SharedMesh()->SetBounds(
                 Bounds({80, 0, 0}, {0.5f, 0.5f, 0.5f}));
         },
         false},
        {"a renderer is disabled", {}, [](ListScene& s) { s.Renderer(s.other)->SetEnabled(false); }, false},
        {"a renderer is enabled", [](ListScene& s) { s.Renderer(s.other)->SetEnabled(false); },
         [](ListScene& s) { s.Renderer(s.other)->SetEnabled(true); }, false},
        {"a renderer stops casting shadows",
         {},
         [](ListScene& s) { s.Renderer(s.other)->SetShadowCasting(ShadowCastingMode::Off); },
         false},
        {"a renderer stops receiving shadows",
         {},
         [](ListScene& s) { s.Renderer(s.other)->SetReceiveShadows(false); },
         false},
        {"a sorting order puts a transparent draw last",
         [](ListScene& s) {
             // Both boxes have to be transparent first, where draws go back to front. Seen from
             // the camera, Other is farther away than Near and comes first, until its sorting
             // order of 5 moves it behind Near in the sequence.
             s.Renderer(s.near)->SharedMaterial()->SetRenderQueue(3000);
             s.Renderer(s.other)->SharedMaterial()->SetRenderQueue(3000);
         },
         [](ListScene& s) { s.Renderer(s.other)->SetSortingOrder(5); }, false},
        {"the camera moves a little: the shadow map's frustum snaps",
         {},
         [](ListScene& s) {
             s.camera->GetTransform()->SetPosition({0.37f, 6, -14});
         },
         true},
        {"the camera turns away",
         {},
         [](ListScene& s) {
             // Only the view changes here, so objects fall out of the picture while the list
             // itself stays the same.
             s.camera->GetTransform()->LookAt({-40, 0, 0});
         },
         true},
    };
    for (const ListChange& c : cases) {
        SCOPED_TRACE(c.change);
        Start(RenderBackend::Recording);
        ListScene s;
        s.camera = MakeCamera({0, 6, -14});
        // The camera sees every layer but 5, so the case that moves Near to layer 5 takes it out
        // of the picture.
        s.camera->SetCullingMask(~(1u << 5));
        MakeSun();
        MakeObject("Ground", Mesh::CreatePlane(40, 40), Color(1, 1, 1), Vector3::zero());
        s.near = MakeObject("Near", Mesh::CreateBox(), Color(1, 0, 0), {0, 0.5f, 0});
        s.other = MakeObject("Other", Mesh::CreateBox(), Color(0, 1, 0), {-3, 0.5f, 2});
        s.parent = MakeObject("Parent", Mesh::CreateBox(), Color(0, 0, 1), {3, 0.5f, 0});
        s.child = MakeObject("Child", Mesh::CreateCylinder(), Color(0, 1, 1), Vector3::zero());
        // The child's place is set explicitly on the next line, 1.5 above its parent, which puts
        // it at (3, 2, 0) in the world.
        s.child->GetTransform()->SetParent(s.parent->GetTransform(), false);
        s.child->GetTransform()->SetLocalPosition({0, 1.5f, 0});
        // Far starts well outside the view, which gives the scene a culled object and the first
        // case something to bring in.
        s.far = MakeObject("Far", Mesh::CreateBox(), Color(1, 1, 0), {300, 0.5f, 0});
        if (c.before) c.before(s);
        // Two frames settle the scene, so the recorded one is drawn from a list that has already
        // been kept once.
        Frame();
        Frame();
        const RecordedFrame before = Record();
        const uint64_t rebuilds = render_->Pipeline().RenderListRebuilds();

        c.apply(s);
        Frame();
        const RecordedFrame kept = Record();
        if (c.poseOnly) {
            // Only changes of pose forbid a rebuild. The other cases may gather the list again, as
            // long as the picture is right.
            EXPECT_EQ(render_->Pipeline().RenderListRebuilds(), rebuilds);
        }
        Mesh::NoteStaticShapeChange();  // gathers the list from nothing next frame
        Frame();
        const RecordedFrame fresh = Record();
        // Proves that the reference frame really came from a new list; otherwise the kept list
        // would be compared with itself.
        EXPECT_GT(render_->Pipeline().RenderListRebuilds(), rebuilds);

        // A change that left no trace in the frame would make the next check pass without testing
        // anything.
        EXPECT_FALSE(kept == before) << "the change shows in the frame";
        EXPECT_TRUE(kept == fresh);
        // With no casters the shadow pass would be empty, and the comparison would say nothing
        // about it.
        EXPECT_GT(fresh.casters, 0);
        // Every case starts its own app, so this one has to be shut down before the next Start.
        TearDown();
    }
}

}  // namespace hitch::platform::test
