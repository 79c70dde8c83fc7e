/*
 * Verifies 4x4 matrix storage, composition, inversion and the camera matrices. Points are columns
 * multiplied from the right, so in a product the rightmost factor acts first. Many expectations
 * are built by a second route, such as separate factors, quaternion arithmetic or a general
 * inverse, so that two independent paths must agree. View space looks along +z, and projection
 * maps depth to the range -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/math/Matrix4x4.h"

namespace hitch::platform {
namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        // The comparison is negated so that NaN, for which every ordering test is false, counts as
        // a mismatch.
        if (!(std::fabs(a.m[i] - b.m[i]) <= tol))
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4Test, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Column 3 starts at index 3 * 4 = 12 and holds the translation, while the call operator takes
    // row first, then column.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_TRUE(Near(t.GetPosition(), {1, 2, 3}));
    EXPECT_EQ(t.GetRow(2), Vector4(0, 0, 1, 3));
    EXPECT_EQ(t.transpose().GetColumn(2), Vector4(0, 0, 1, 3));
}

TEST(Matrix4x4Test, TrsIsTranslateRotateScale) {
    const Vector3 t(1, -2, 3), s(2, 3, 4);
    const Quaternion r = Quaternion::Euler(10, 20, 30);
    Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    EXPECT_TRUE(NearMatrix(m, Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)));
    const Vector3 p(0.5f, -1, 2);
    // Scale acts first, then rotation, then translation; any other order would give a different
    // point because the scale is not uniform.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p), 1e-4f));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p), 1e-4f));
    // Directions ignore the translation but still take rotation and scale.
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p), 1e-4f));
    EXPECT_TRUE(SameRotation(m.rotation(), r));
    EXPECT_TRUE(Near(m.lossyScale(), s, 1e-4f));
    // Rotation and translation leave volume unchanged, so the determinant is the product of the
    // scales, 2 * 3 * 4.
    EXPECT_NEAR(m.determinant(), 24.0f, 1e-3f);
}

TEST(Matrix4x4Test, InverseRoundTrips) {
    Matrix4x4 m = Matrix4x4::TRS({4, 5, -6}, Quaternion::Euler(35, -70, 120), {0.5f, 2, 3});
    Matrix4x4 inv = m.inverse();
    EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity(), 1e-5f));
    EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity(), 1e-5f));
    const Vector3 p(7, -8, 9);
    EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f));

    // A projective matrix too.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 500);
    // The bottom row of a projection is not (0, 0, 0, 1), so a shortcut inverse for affine
    // matrices would fail here.
    EXPECT_TRUE(NearMatrix(proj * proj.inverse(), Matrix4x4::identity(), 1e-4f));

    // Flattening y makes the matrix singular. The answer is the zero matrix, checked with zero
    // tolerance, rather than infinities.
    EXPECT_TRUE(NearMatrix(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero(), 0));
}

TEST(Matrix4x4Test, PerspectiveIsLeftHandedGl) {
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100);
    Vector3 right = p.MultiplyPoint({1, 0, 5});
    EXPECT_GT(right.x, 0.0f);  // +x in view lands right of centre
    EXPECT_GT(right.z, -1.0f);
    EXPECT_LT(right.z, 1.0f);
    EXPECT_GT(p.MultiplyPoint({0, 1, 5}).y, 0.0f);
    // After the divide by w the near plane lands at -1 and the far plane at +1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.1f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
    // The frustum edge: x = depth * tan(fov / 2) * aspect is NDC x = 1.
    float edge = 5 * std::tan(30 * Mathf::Deg2Rad) * 16.0f / 9.0f;
    // At depth 5 the half width is 5 * 0.57735 * 16 / 9, about 5.13, which must meet the right
    // edge.
    EXPECT_NEAR(p.MultiplyPoint({edge, 0, 5}).x, 1.0f, 1e-5f);
    // A negative w marks the point as behind the viewer; dividing by it would mirror the point
    // into the picture, so this check stays before the divide.
    EXPECT_LT((p * Vector4(0, 0, -5, 1)).w, 0.0f);  // behind the camera

    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({2, -1, 0.5f}), {1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, 1, 10}), {-1, 1, 1}));
}

TEST(Matrix4x4Test, WorldToCameraAndLookAt) {
    const Vector3 eye(3, 4, -5);
    const Quaternion rot = Quaternion::Euler(20, 135, 0);
    Matrix4x4 view = Matrix4x4::WorldToCamera(eye, rot);
    // A view matrix undoes the camera's own placement, so it must match the general inverse of a
    // unit-scale TRS.
    EXPECT_TRUE(NearMatrix(view, Matrix4x4::TRS(eye, rot, Vector3::one()).inverse(), 1e-5f));
    EXPECT_TRUE(Near(view.MultiplyPoint(eye + rot * Vector3::forward() * 5.0f), {0, 0, 5}, 1e-4f));
    EXPECT_TRUE(Near(view.MultiplyPoint(eye + rot * Vector3::right()), {1, 0, 0}, 1e-5f));

    const Vector3 target(-1, 2, 7);
    Matrix4x4 look = Matrix4x4::LookAt(eye, target, Vector3::up());
    EXPECT_TRUE(
        NearMatrix(look, Matrix4x4::WorldToCamera(eye, Quaternion::LookRotation(target - eye)), 1e-6f));
    // The target ends up straight ahead, at a depth equal to its distance from the eye.
    EXPECT_TRUE(Near(look.MultiplyPoint(target), {0, 0, Vector3::Distance(eye, target)}, 1e-4f));
    Vector3 above = look.MultiplyPoint(target + Vector3::up());
    EXPECT_GT(above.y, 0.0f);  // world up stays up in the picture
    EXPECT_NEAR(above.x, 0.0f, 1e-5f);

    // Looking along the up vector leaves the roll undefined. Only the forward mapping is checked,
    // since any finite roll would do.
    Matrix4x4 straightUp = Matrix4x4::LookAt(eye, eye + Vector3::up() * 3.0f, Vector3::up());
    EXPECT_TRUE(Near(straightUp.MultiplyPoint(eye + Vector3::up() * 3.0f), {0, 0, 3}, 1e-4f));
}

}  // namespace
}  // namespace hitch::platform
