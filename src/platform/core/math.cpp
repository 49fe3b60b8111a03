/*
 * Builds rotations from degrees, reads them back as euler angles and composes affine transforms.
 * Euler() and EulerAngles() must keep the same axis order, because one inverts the other. The
 * rotation formulas expect unit quaternions.
 */
#include "platform/core/math.h"

namespace lg {

namespace {
constexpr float kDegToRad = Mathf::PI / 180.0f;
constexpr float kRadToDeg = 180.0f / Mathf::PI;

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  // fmod keeps the sign of its input, so -90 needs a full turn added to become 270.
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;  // keep -0.0001 from showing as 360
  return d;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  float len = axis.Length();
  // A zero axis has no direction; the identity is returned before the division.
  if (len == 0) return {};
  axis = axis / len;
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  // Applied z first, then x, then y.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() above (rotation matrix R = Ry * Rx * Rz).
  float sinX = 2 * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin would give NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near 90 degrees about x, the y and z turns share one axis, so z is set to 0 and y carries
  // both.
  if (std::fabs(sinX) > 0.9999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRadToDeg;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Vec3 Quat::Rotated(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vec3 t = cross(q, v) * 2.0f;
  return v + t * w + cross(q, t);
}

Affine Affine::TRS(Vec3 t, Quat q, Vec3 s) {
  Affine a;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                   {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                   {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
  float sc[3] = {s.x, s.y, s.z};
  for (int i = 0; i < 3; ++i) {
    // Scaling columns applies the scale before the rotation.
    for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * sc[j];
  }
  a.m[0][3] = t.x;
  a.m[1][3] = t.y;
  a.m[2][3] = t.z;
  return a;
}

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
      // The implied fourth row is 0, 0, 0, 1, so only the last column adds this matrix's
      // translation.
      if (j == 3) v += m[i][3];
      r.m[i][j] = v;
    }
  }
  return r;
}

}  // namespace lg
