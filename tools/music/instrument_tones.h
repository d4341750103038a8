// The pitched instruments of the score: sustained tones looped over whole cycles, and plucked,
// struck and rung tones played once.
#pragma once

#include "instrument_sound.h"

// Sustained, looped.
InstrumentSound SynthesizeBowed();  // a string section: bright, with a soft bow noise
InstrumentSound SynthesizePad();    // three detuned soft saws, a slow swell
InstrumentSound SynthesizeBrass();  // brightens as it opens; fine low for a march
InstrumentSound SynthesizeFlute();  // nearly pure, with breath
InstrumentSound SynthesizeDrone();  // a buzzing, slowly beating drone string

// Played once.
InstrumentSound SynthesizePluck();   // a nylon-like plucked string
InstrumentSound SynthesizeSitar();   // a long, bright, plucked string
InstrumentSound SynthesizeBass();    // a round plucked bass, written two octaves down
InstrumentSound SynthesizeBell();    // a low bell with its hum and tierce
InstrumentSound SynthesizeMallet();  // a wooden bar: marimba-like
