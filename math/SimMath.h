#pragma once

// The float functions the simulation uses, one implementation compiled into every build: the game, Bullet
// and Recast/Detour call these instead of the C library's, whose last bit differs between glibc and the
// browser's, so the same seed and input play the same match on the desktop and in the browser. Each
// works in plain IEEE double arithmetic (range reduction, then a polynomial) and rounds once to float,
// within about an ulp of the true value; square root, floor, fmod and the like are exact everywhere
// and stay the standard library's. Plain C++ with no dependencies, for the third-party code's sake.
namespace SimMath {

// The sine of x radians.
float Sin(float x);
// The sine of x radians, for the double-precision callers.
double Sin(double x);
// The cosine of x radians.
float Cos(float x);
// The tangent of x radians.
float Tan(float x);
// The arc sine of x in [-pi/2, pi/2]; NaN outside [-1, 1].
float Asin(float x);
// The arc cosine of x in [0, pi]; NaN outside [-1, 1].
float Acos(float x);
// The arc tangent of x in [-pi/2, pi/2].
float Atan(float x);
// The angle of the point (x, y) in [-pi, pi], with the C library's signed zeros and infinities.
float Atan2(float y, float x);
// e to the power x.
float Exp(float x);
// The natural logarithm of x; -infinity at zero, NaN below it.
float Log(float x);
// 2 to the power x, exact where x is a whole number.
float Exp2(float x);
// The base-2 logarithm of x, exact where x is a power of two.
float Log2(float x);
// x to the power y, with the C library's special cases (negative x takes whole powers only).
float Pow(float x, float y);

}  // namespace SimMath
