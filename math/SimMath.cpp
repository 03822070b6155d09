#include "math/SimMath.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace SimMath {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double halfPi = pi / 2.0;
constexpr double ln2 = 0.69314718055994530942;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A double with its lowest `bits` mantissa bits cleared, so that a small whole number times it is exact.
constexpr double Leading(double value, int bits) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & ~((std::uint64_t{1} << bits) - 1));
}

// pi/2 and ln 2 in three parts each (the last being what the double nearest each misses), so that
// subtracting k of them loses nothing for the arguments a game meets.
constexpr double halfPiHigh = Leading(halfPi, 21);
constexpr double halfPiMiddle = halfPi - halfPiHigh;
constexpr double halfPiLow = 6.123233995736766036e-17;
constexpr double ln2High = Leading(ln2, 21);
constexpr double ln2Middle = ln2 - ln2High;
constexpr double ln2Low = 2.319046813846299558e-17;

constexpr double InverseFactorial(int n) {
    double factorial = 1.0;
    for (int i = 2; i <= n; ++i)
        factorial *= i;
    return 1.0 / factorial;
}

// The coefficients of a series in z = r^2, lowest first: sign^k / f(first + step k).
template <int count, typename Term>
constexpr std::array<double, count> Series(Term term) {
    std::array<double, count> c{};
    for (int k = 0; k < count; ++k)
        c[k] = term(k);
    return c;
}

// Horner's rule over the coefficients, highest first.
template <std::size_t count>
double Horner(const std::array<double, count>& c, double z) {
    double p = c[count - 1];
    for (std::size_t k = count - 1; k-- > 0;)
        p = c[k] + z * p;
    return p;
}

// Taylor series of sin r / r and cos r for |r| <= pi/4, cut where the next term is below 1e-19.
constexpr auto sinSeries =
    Series<9>([](int k) { return (k % 2 ? -1.0 : 1.0) * InverseFactorial(2 * k + 1); });
constexpr auto cosSeries = Series<10>([](int k) { return (k % 2 ? -1.0 : 1.0) * InverseFactorial(2 * k); });
// atan a / a for |a| <= tan(pi/16), and atanh s / s for |s| <= 3 - 2 sqrt 2
constexpr auto atanSeries = Series<12>([](int k) { return (k % 2 ? -1.0 : 1.0) / (2 * k + 1); });
constexpr auto atanhSeries = Series<12>([](int k) { return 1.0 / (2 * k + 1); });
// e^r for |r| <= ln2 / 2
constexpr auto expSeries = Series<15>([](int k) { return InverseFactorial(k); });

double SinNear(double r) {
    return r * Horner(sinSeries, r * r);
}
double CosNear(double r) {
    return Horner(cosSeries, r * r);
}

// x less the nearest whole number of quarter turns, and that number modulo 4.
double QuarterTurns(double x, int& quadrant) {
    double k = std::floor(x / halfPi + 0.5);
    quadrant = static_cast<int>(std::fmod(k, 4.0));
    if (quadrant < 0)
        quadrant += 4;
    return ((x - k * halfPiHigh) - k * halfPiMiddle) - k * halfPiLow;
}

// The sine of x a number of quarter turns on: 0 gives sin x, 1 gives cos x.
double QuarterTurnedSine(double x, int turns) {
    if (!std::isfinite(x))
        return nan;
    int quadrant;
    double r = QuarterTurns(x, quadrant);
    switch ((quadrant + turns) % 4) {
        case 0:
            return SinNear(r);
        case 1:
            return CosNear(r);
        case 2:
            return -SinNear(r);
        default:
            return -CosNear(r);
    }
}

double SinOf(double x) {
    return QuarterTurnedSine(x, 0);
}

double CosOf(double x) {
    return QuarterTurnedSine(x, 1);
}

double AtanOf(double t) {
    if (std::isnan(t))
        return t;
    double a = std::fabs(t);
    bool inverted = a > 1.0;
    if (inverted)
        a = 1.0 / a;
    // halve the angle twice (tan(h/2) = tan h / (1 + sec h)) so the series below converges fast
    a = a / (1.0 + std::sqrt(1.0 + a * a));
    a = a / (1.0 + std::sqrt(1.0 + a * a));
    double angle = 4.0 * (a * Horner(atanSeries, a * a));
    if (inverted)
        angle = halfPi - angle;
    return t < 0.0 ? -angle : angle;
}

double Atan2Of(double y, double x) {
    if (std::isnan(x) || std::isnan(y))
        return nan;
    if (y == 0.0 && x == 0.0)
        return std::signbit(x) ? std::copysign(pi, y) : y;
    if (std::isinf(x) && std::isinf(y))
        return std::copysign(std::signbit(x) ? 3.0 * pi / 4.0 : pi / 4.0, y);
    double angle = AtanOf(y / x);
    if (std::signbit(x))
        angle += std::signbit(y) ? -pi : pi;
    return angle;
}

double ExpOf(double x) {
    if (std::isnan(x))
        return x;
    if (x > 709.78)
        return infinity;
    if (x < -745.2)
        return 0.0;
    double k = std::floor(x / ln2 + 0.5);
    double r = ((x - k * ln2High) - k * ln2Middle) - k * ln2Low;
    return std::ldexp(Horner(expSeries, r), static_cast<int>(k));
}

// ln m for m in [sqrt(1/2), sqrt(2)], from atanh: ln m = 2 atanh((m - 1) / (m + 1)).
double LogNear(double m) {
    double s = (m - 1.0) / (m + 1.0);
    return 2.0 * (s * Horner(atanhSeries, s * s));
}

// Splits a positive finite x into m in [sqrt(1/2), sqrt(2)) and e with x = m 2^e.
double Mantissa(double x, int& e) {
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    return m;
}

double LogOf(double x) {
    if (std::isnan(x) || x < 0.0)
        return nan;
    if (x == 0.0)
        return -infinity;
    if (std::isinf(x))
        return x;
    int e;
    double m = Mantissa(x, e);
    return (e * ln2High + (e * ln2Middle + e * ln2Low)) + LogNear(m);
}

bool IsWhole(double y) {
    return std::floor(y) == y;
}
bool IsOdd(double y) {
    return IsWhole(y) && std::fabs(std::fmod(y, 2.0)) == 1.0;
}

double PowOf(double x, double y) {
    if (y == 0.0 || x == 1.0)
        return 1.0;
    if (std::isnan(x) || std::isnan(y))
        return nan;
    double a = std::fabs(x);
    if (std::isinf(y)) {
        if (a == 1.0)
            return 1.0;
        return (a > 1.0) == (y > 0.0) ? infinity : 0.0;
    }
    if (x < 0.0 && !IsWhole(y))
        return nan;
    double sign = x < 0.0 && IsOdd(y) ? -1.0 : 1.0;
    if (a == 0.0 || std::isinf(a)) {
        bool large = (a == 0.0) == (y < 0.0);
        return std::copysign(large ? infinity : 0.0, IsOdd(y) ? x : 1.0);
    }
    return sign * ExpOf(y * LogOf(a));
}

}  // namespace

float Sin(float x) {
    return static_cast<float>(SinOf(x));
}
double Sin(double x) {
    return SinOf(x);
}
float Cos(float x) {
    return static_cast<float>(CosOf(x));
}

float Tan(float x) {
    if (!std::isfinite(x))
        return static_cast<float>(nan);
    int quadrant;
    double r = QuarterTurns(x, quadrant);
    double s = SinNear(r), c = CosNear(r);
    return static_cast<float>(quadrant % 2 == 0 ? s / c : -c / s);
}

float Asin(float x) {
    double d = x;
    if (!(std::fabs(d) <= 1.0))
        return static_cast<float>(nan);
    return static_cast<float>(Atan2Of(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
    double d = x;
    if (!(std::fabs(d) <= 1.0))
        return static_cast<float>(nan);
    return static_cast<float>(Atan2Of(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Atan(float x) {
    return static_cast<float>(AtanOf(x));
}
float Atan2(float y, float x) {
    return static_cast<float>(Atan2Of(y, x));
}
float Exp(float x) {
    return static_cast<float>(ExpOf(x));
}
float Log(float x) {
    return static_cast<float>(LogOf(x));
}

float Exp2(float x) {
    double d = x;
    if (std::isnan(d))
        return x;
    if (d > 200.0)
        return std::numeric_limits<float>::infinity();
    if (d < -200.0)
        return 0.0f;
    double k = std::floor(d + 0.5);
    return static_cast<float>(std::ldexp(ExpOf((d - k) * ln2), static_cast<int>(k)));
}

float Log2(float x) {
    double d = x;
    if (std::isnan(d) || d <= 0.0 || std::isinf(d))
        return static_cast<float>(LogOf(d));
    int e;
    double m = Mantissa(d, e);
    return static_cast<float>(e + LogNear(m) / ln2);
}

float Pow(float x, float y) {
    return static_cast<float>(PowOf(x, y));
}

}  // namespace SimMath
