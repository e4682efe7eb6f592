#pragma once

// The tolerances of the math module, in one place: what counts as "nearly zero", "parallel" or
// "equal" for the math types. Each one is part of the contract of the operations that use it.
namespace engine::tolerance {

// A vector this long or shorter has no direction: normalized() gives zero.
inline constexpr float NORMALIZE_LENGTH = 1e-5f;
// Vectors and colours compare equal (operator==) when their squared distance is below this.
inline constexpr float EQUALITY_SQR_DISTANCE = 1e-10f;
// Quaternions compare equal when their dot product exceeds 1 minus this.
inline constexpr float QUATERNION_EQUALITY = 1e-6f;
// Angle() between vectors: below this product of their lengths either one counts as zero.
inline constexpr float ANGLE_ZERO_LENGTH_PRODUCT = 1e-15f;
// Building a perpendicular of a unit vector from its cross product with an axis: below this squared
// length the vector lies along that axis, and another axis is taken.
inline constexpr float AXIS_CROSS_SQR = 1e-6f;
// Two unit directions are parallel when what is left of one off the other (or their cross
// product) has a squared length below this.
inline constexpr float PARALLEL_SQR = 1e-12f;
// Unit directions whose dot product is below minus this are opposite.
inline constexpr float OPPOSITE_DOT = 0.999999f;
// Quaternions whose dot product is above this are interpolated linearly by Slerp.
inline constexpr double SLERP_LINEAR_DOT = 0.9995;
// eulerAngles: below this |sin(pitch)| yaw and roll are told apart; above it the rotation is at a pole.
inline constexpr double EULER_POLE_SIN = 0.9999995;
// A rotation whose half-angle sine is below this has no axis of its own (ToAngleAxis answers x).
inline constexpr double ANGLE_AXIS_SIN_HALF = 1e-6;
// Mathf::Approximately: the relative difference below which two floats are equal...
inline constexpr float APPROXIMATELY_RELATIVE = 1e-6f;
// ...with a floor of this many smallest floats.
inline constexpr float APPROXIMATELY_EPSILONS = 8.0f;
// The shortest smoothing time of the SmoothDamp functions.
inline constexpr float SMOOTH_TIME_MIN = 0.0001f;

} // namespace engine::tolerance
