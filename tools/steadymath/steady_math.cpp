#include "steady_math.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// ln 2 and pi / 2 in parts whose leading ones have enough trailing zero bits that a multiple by a
// quadrant or power count below 2^20 is exact, so the reduced argument keeps its precision.
constexpr double ln2High = 6.93147180369123816490e-01;
constexpr double ln2Low = 1.90821492927058770002e-10;
constexpr double halfPi1 = 1.57079632673412561417e+00;
constexpr double halfPi2 = 6.07710050650619224932e-11;
constexpr double halfPi3 = 2.02226624871116645580e-21;
constexpr double twoOverPi = 6.36619772367581382433e-01;
constexpr double oneOverLn2 = 1.44269504088896338700e+00;

// The nearest whole number (halves up); floor is exact.
double Nearest(double x) {
    return std::floor(x + 0.5);
}

// e^x in double: x = k ln 2 + r with |r| <= ln 2 / 2, e^r by its Taylor series to r^13 (the rest
// is below 2^-56), scaled by 2^k (exact).
double ExpDouble(double x) {
    if (x > 709.0) {
        return std::numeric_limits<double>::infinity();
    }
    if (x < -745.0) {
        return 0.0;
    }
    const double k = Nearest(x * oneOverLn2);
    const double r = (x - k * ln2High) - k * ln2Low;
    double sum = 1.0;
    for (int32_t n = 13; n >= 1; --n) {
        sum = 1.0 + sum * r / n;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

// ln x in double for a finite x > 0: x = m 2^e with m in [sqrt(1/2), sqrt(2)) (exact), and
// ln m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| < 0.172, by its series to s^25.
double LogDouble(double x) {
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double series = 0.0;
    for (int32_t n = 12; n >= 0; --n) {
        series = 1.0 / (2 * n + 1) + z * series;
    }
    return e * ln2High + (2.0 * s * series + e * ln2Low);
}

// sin r and cos r in double for |r| <= pi / 4 by their Taylor series (the rest below 2^-56).
double SinSeries(double r) {
    const double z = r * r;
    double sum = 1.0;
    for (int32_t n = 15; n >= 3; n -= 2) {
        sum = 1.0 - sum * z / (n * (n - 1));
    }
    return r * sum;
}

double CosSeries(double r) {
    const double z = r * r;
    double sum = 1.0;
    for (int32_t n = 16; n >= 2; n -= 2) {
        sum = 1.0 - sum * z / (n * (n - 1));
    }
    return sum;
}

// sin x, or cos x when shift is 1 (cos x = sin(x + pi / 2)): x = k pi / 2 + r, and the quadrant
// k + shift chooses the series and its sign. The reduction is exact to double for |x| below
// about 10^6; beyond that it loses precision but stays the same on every build.
float SineOfQuadrant(float x, int32_t shift) {
    if (!std::isfinite(x)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const double xd = x;
    const double k = Nearest(xd * twoOverPi);
    const double r = ((xd - k * halfPi1) - k * halfPi2) - k * halfPi3;
    // k mod 4 in exact double steps: k may be far beyond any integer type.
    const double quadrant = k - 4.0 * std::floor(k * 0.25);
    switch ((static_cast<int32_t>(quadrant) + shift) & 3) {
        case 0:
            return static_cast<float>(SinSeries(r));
        case 1:
            return static_cast<float>(CosSeries(r));
        case 2:
            return static_cast<float>(-SinSeries(r));
        default:
            return static_cast<float>(-CosSeries(r));
    }
}

}  // namespace

bool UseDefaultFloatingPoint() {
    return std::fesetenv(FE_DFL_ENV) == 0;
}

float SteadySin(float x) {
    return SineOfQuadrant(x, 0);
}

float SteadyCos(float x) {
    return SineOfQuadrant(x, 1);
}

float SteadyExp(float x) {
    if (std::isnan(x)) {
        return x;
    }
    return static_cast<float>(ExpDouble(x));
}

float SteadyTanh(float x) {
    if (std::isnan(x)) {
        return x;
    }
    // Below 2^-12, x itself is tanh x to within half a float's last place; from 20 on, tanh is 1
    // in float.
    const double magnitude = std::fabs(static_cast<double>(x));
    if (magnitude < 0x1p-12) {
        return x;
    }
    double t = 1.0;
    if (magnitude < 20.0) {
        const double e = ExpDouble(2.0 * magnitude);
        t = (e - 1.0) / (e + 1.0);
    }
    return static_cast<float>(x < 0.0f ? -t : t);
}

float SteadyPow(float base, float exponent) {
    if (exponent == 0.0f) {
        return 1.0f;
    }
    if (std::isnan(base) || std::isnan(exponent) || base < 0.0f) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (base == 0.0f) {
        return exponent > 0.0f ? 0.0f : std::numeric_limits<float>::infinity();
    }
    if (std::isinf(base)) {
        return exponent > 0.0f ? base : 0.0f;
    }
    return static_cast<float>(ExpDouble(static_cast<double>(exponent) * LogDouble(base)));
}

float SteadyHypot(float x, float y) {
    // The squares of floats are exact in double and cannot overflow it; sqrt is rounded as IEEE
    // says on every build.
    const double xd = x;
    const double yd = y;
    return static_cast<float>(std::sqrt(xd * xd + yd * yd));
}
