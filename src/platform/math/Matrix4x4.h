#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector4.h"

namespace hitch::platform {

/// 4x4 matrix, column-major storage (m[column * 4 + row]) so it uploads to GL as is.
/// Column vectors: a point p transforms as M * p.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    /// Left-handed perspective projection: camera looks along +z, +x is right of the picture.
    /// Maps view depth near..far to clip z -1..1 (GL convention).
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    /// View matrix of a camera at eye looking along rotation's forward (world to camera, +z forward).
    static Matrix4x4 WorldToCamera(Vector3 eye, Quaternion rotation);
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    void SetColumn(int c, Vector4 v);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    /// Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform of a point (ignores the projective row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
};

}  // namespace hitch::platform
