/*
 * Builds, combines, inverts and applies 4x4 transforms, covering object placement, camera views
 * and projections. TRS and WorldToCamera both take their axes from RotationColumns, so model and
 * view matrices agree on what a quaternion means. Builders that set only some elements start from
 * the identity a new matrix holds, whereas Perspective starts from zero(). Points then go through
 * MultiplyPoint or MultiplyPoint3x4, and directions through MultiplyVector.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace hitch::platform {

namespace {

// Rotation columns of a unit quaternion.
void RotationColumns(Quaternion q, Vector3& c0, Vector3& c1, Vector3& c2) {
    // The columns are orthonormal only for a unit quaternion, and WorldToCamera relies on that
    // when it uses the transpose as the inverse. A zero quaternion becomes the identity here.
    q = Quaternion::Normalize(q);
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // For 90 degrees about y, y = w = 0.7071, so yy and wy are 0.5. That gives c0 = {0, 0, -1} and
    // c2 = {1, 0, 0}: forward turns to the right.
    c0 = {1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)};
    c1 = {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)};
    c2 = {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)};
}

}  // namespace

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    // A new matrix is the identity, so the diagonal has to be cleared.
    for (float& v : r.m) v = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    // Elements 12 to 14 are the top of column 3, the part that is multiplied by a point's w.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    return TRS(Vector3::zero(), q, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Equals Translate(t) * Rotate(r) * Scale(s): a point is scaled along its local axes first, then
// rotated, then moved. Scaling whole columns saves the two matrix products.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Vector3 c0, c1, c2;
    RotationColumns(r, c0, c1, c2);
    Matrix4x4 out;
    out.SetColumn(0, Vector4(c0 * s.x, 0.0f));
    out.SetColumn(1, Vector4(c1 * s.y, 0.0f));
    out.SetColumn(2, Vector4(c2 * s.z, 0.0f));
    out.SetColumn(3, Vector4(t, 1.0f));
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the vertical field of view: 90 degrees gives 1, so the top edge of the
    // picture lies at y = z.
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    float depth = farPlane - nearPlane;
    Matrix4x4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 this is 2 and the next term is -3. Depth 1 gives (2 - 3) / 1 = -1 and
    // depth 3 gives (6 - 3) / 3 = 1. The planes must differ, and near must not be 0 or every depth
    // maps to 1.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f;  // w = view z: the camera looks along +z
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
    // Same handedness as Perspective: view z near..far maps to clip z -1..1.
    Matrix4x4 r;
    // Each axis is scaled to a width of 2 and then shifted: left 0 and right 10 give 0.2 and an
    // offset of -1, so 0 maps to -1 and 10 to 1. Opposite sides must differ.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 eye, Quaternion rotation) {
    // Inverse of a rigid transform: transposed rotation, rotated negative translation.
    Vector3 c0, c1, c2;
    RotationColumns(rotation, c0, c1, c2);
    Matrix4x4 r;
    // The rotation columns go in as rows, which is the transpose.
    r(0, 0) = c0.x, r(0, 1) = c0.y, r(0, 2) = c0.z;
    r(1, 0) = c1.x, r(1, 1) = c1.y, r(1, 2) = c1.z;
    r(2, 0) = c2.x, r(2, 1) = c2.y, r(2, 2) = c2.z;
    // The eye is measured along the camera's own axes. An unrotated camera at {0, 0, -10} gets 10
    // in r(2, 3), so the world origin lies 10 in front of it.
    r(0, 3) = -Vector3::Dot(c0, eye);
    r(1, 3) = -Vector3::Dot(c1, eye);
    r(2, 3) = -Vector3::Dot(c2, eye);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // When target equals eye, LookRotation returns the identity and the view only translates.
    return WorldToCamera(eye, Quaternion::LookRotation(target - eye, up));
}

void Matrix4x4::SetColumn(int c, Vector4 v) {
    m[c * 4] = v.x;
    m[c * 4 + 1] = v.y;
    m[c * 4 + 2] = v.z;
    m[c * 4 + 3] = v.w;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion; a singular matrix gives the zero matrix.
    const float* a = m;
    float inv[16];
    // The cofactors are stored already transposed, so only the division by the determinant
    // remains. Signs and indices follow a strict pattern; determinant() repeats the first four
    // expressions, so keep both in step.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along a[0] to a[3], whose cofactors are inv[0], inv[4], inv[8] and inv[12].
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The test is for exact zero because small scales are still invertible: a uniform scale of
    // 0.001 has a determinant of about 1e-9. An overflowed or NaN determinant also gives the zero
    // matrix.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    Matrix4x4 r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

// Negative when the matrix mirrors space: Scale({-1, 1, 1}) gives -1.
float Matrix4x4::determinant() const {
    const float* a = m;
    float c0 = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
               a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    float c1 = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
               a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    float c2 = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
               a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    float c3 = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
               a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    return a[0] * c0 + a[1] * c1 + a[2] * c2 + a[3] * c3;
}

// The right column is not read, so a mirrored x axis does not show in the result.
Quaternion Matrix4x4::rotation() const {
    // Scale drops out: only the directions of the forward and up columns matter.
    return Quaternion::LookRotation(Vector3(GetColumn(2)), Vector3(GetColumn(1)));
}

// Column lengths carry no sign, so a scale of -2 reads back as 2.
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(GetColumn(0)).magnitude(), Vector3(GetColumn(1)).magnitude(),
            Vector3(GetColumn(2)).magnitude()};
}

// The right operand acts first on a point: (A * B) * p equals A * (B * p). Order matters.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, col);
            r(row, col) = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // A point on the camera plane has no projection; leave it undivided rather than make infinities.
    if (r.w == 0.0f) return Vector3(r);
    return Vector3(r) / r.w;
}

// Suits matrices whose last row is 0, 0, 0, 1, such as those from TRS, WorldToCamera and Ortho.
// Perspective results need MultiplyPoint for the divide.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out column 3, so translation has no effect on directions. Scale still changes their
// length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

}  // namespace hitch::platform
