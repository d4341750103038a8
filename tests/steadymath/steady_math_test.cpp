// The generators' own sines, exponentials and powers: within a float's last place of the true
// value (the C library's long double versions, far more precise, stand for it) over the ranges
// the painters and synthesizers use, and the edge values as the C library gives them; and the
// default floating point they run in, whatever a library loaded with the test binary set.
#include "steady_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace {

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The distance in representable floats between two finite floats of one sign.
int64_t FloatsApart(float a, float b) {
    int32_t x = 0;
    int32_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return std::llabs(static_cast<int64_t>(x) - y);
}

// Evenly spread arguments in [lo, hi], each nudged off the grid by a fixed pattern.
float Sample(float lo, float hi, int32_t i, int32_t count) {
    const float t = (static_cast<float>(i) + 0.5f * static_cast<float>((i * 7919) % 13) / 13.0f) /
                    static_cast<float>(count);
    return lo + (hi - lo) * t;
}

TEST(SteadyMath, DefaultFloatingPointKeepsTheSubnormalsAFastMathLibraryFlushes) {
#if defined(__SSE2__)
    // Flush-to-zero and denormals-are-zero, as a library built with fast-math sets them on load.
    _mm_setcsr(_mm_getcsr() | 0x8040u);
#endif
    ASSERT_TRUE(UseDefaultFloatingPoint());
    // Compared as bits: with denormals-are-zero a comparison would take the subnormal for 0.
    volatile float tiny = 0x1p-70f;
    EXPECT_EQ(Bits(tiny * tiny), Bits(0x1p-140f));
    EXPECT_EQ(Bits(SteadyPow(0.5f, 140.0f)), Bits(0x1p-140f));
}

TEST(SteadyMath, EachFunctionIsWithinALastPlaceOfTheTrueValue) {
    // As the generators run (the sanitizer tree's test binary loads a library that flushes).
    ASSERT_TRUE(UseDefaultFloatingPoint());
    struct Case {
        const char* what;
        float lo, hi;
        std::function<float(float)> steady;
        std::function<long double(long double)> exact;
    };
    const Case cases[] = {
        {"sin near 0", -7.0f, 7.0f, SteadySin, [](long double x) { return sinl(x); }},
        {"sin of a long phase", -9.0e4f, 9.0e4f, SteadySin, [](long double x) { return sinl(x); }},
        {"cos near 0", -7.0f, 7.0f, SteadyCos, [](long double x) { return cosl(x); }},
        {"cos of a long phase", -9.0e4f, 9.0e4f, SteadyCos, [](long double x) { return cosl(x); }},
        {"exp", -80.0f, 80.0f, SteadyExp, [](long double x) { return expl(x); }},
        {"tanh", -12.0f, 12.0f, SteadyTanh, [](long double x) { return tanhl(x); }},
        {"small tanh", -0.01f, 0.01f, SteadyTanh, [](long double x) { return tanhl(x); }},
        {"2^x", -8.0f, 8.0f, [](float x) { return SteadyPow(2.0f, x); },
         [](long double x) { return powl(2.0L, x); }},
        {"x^1.3", 0.0f, 40.0f, [](float x) { return SteadyPow(x, 1.3f); },
         [](long double x) { return powl(x, 1.3f); }},
        {"x^30", 0.0f, 1.0f, [](float x) { return SteadyPow(x, 30.0f); },
         [](long double x) { return powl(x, 30.0L); }},
        {"hypot", -500.0f, 500.0f, [](float x) { return SteadyHypot(x, 123.25f); },
         [](long double x) { return hypotl(x, 123.25L); }},
    };
    constexpr int32_t count = 20000;
    for (const Case& c : cases) {
        int64_t worst = 0;
        float worstAt = 0.0f;
        for (int32_t i = 0; i < count; ++i) {
            const float x = Sample(c.lo, c.hi, i, count);
            const float truth = static_cast<float>(c.exact(x));
            const int64_t apart = FloatsApart(c.steady(x), truth);
            if (apart > worst) {
                worst = apart;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, 1) << c.what << ", worst at " << worstAt;
    }
}

TEST(SteadyMath, EdgeValuesAreTheCLibrarys) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float got, want;
    };
    const Case cases[] = {
        {"sin 0", SteadySin(0.0f), 0.0f},
        {"cos 0", SteadyCos(0.0f), 1.0f},
        {"exp 0", SteadyExp(0.0f), 1.0f},
        {"exp of a large negative", SteadyExp(-1000.0f), 0.0f},
        {"exp of a large positive", SteadyExp(1000.0f), inf},
        {"tanh of a large positive", SteadyTanh(30.0f), 1.0f},
        {"tanh of a large negative", SteadyTanh(-30.0f), -1.0f},
        {"0 to a positive power", SteadyPow(0.0f, 2.2f), 0.0f},
        {"0 to a negative power", SteadyPow(0.0f, -1.0f), inf},
        {"any to the power 0", SteadyPow(0.0f, 0.0f), 1.0f},
        {"1 to any power", SteadyPow(1.0f, 12.0f), 1.0f},
        {"hypot 3 4", SteadyHypot(3.0f, 4.0f), 5.0f},
        {"hypot of floats whose squares overflow float", SteadyHypot(0x1.8p101f, 0x1p102f),
         0x1.4p102f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
    EXPECT_TRUE(std::isnan(SteadyPow(-2.0f, 0.5f)));
    EXPECT_TRUE(std::isnan(SteadySin(inf)));
    EXPECT_TRUE(std::isnan(SteadyCos(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
