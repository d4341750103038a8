// Sines, exponentials and powers that give the same bits on every build, for the content
// generators. The C library's float versions miss the nearest float on about one argument in a
// hundred (sinf here) and may change between library versions, while a compiler folds a call on
// constant arguments with a correctly rounded routine of its own, so Debug and Release, gcc and
// clang could each paint another pixel or synthesize another sample into data.cfl. These are made
// of additions, multiplications, divisions and square roots alone, which IEEE arithmetic rounds
// one way everywhere. They work in double precision and round once to float.
#pragma once

// Puts the calling thread's floating point in IEEE's default state: rounding to nearest, subnormal
// numbers kept. A generator calls it first in main: a library loaded with the program may have
// changed that state (Debian's SGE, built with fast-math, turns on flush-to-zero as it is loaded),
// and whether it is loaded at all is the linker's choice (gcc here drops unused libraries, clang
// keeps them). False when the state cannot be set.
bool UseDefaultFloatingPoint();

float SteadySin(float x);
float SteadyCos(float x);
float SteadyExp(float x);
float SteadyTanh(float x);
// base raised to exponent for a base of 0 or more (a negative base gives NaN; write a square as a
// product).
float SteadyPow(float base, float exponent);
// The length of (x, y) without overflow or loss in the squares.
float SteadyHypot(float x, float y);
