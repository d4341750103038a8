// The percussion of the score, made from noise, resonances and falling pitches. Each is held at
// 44100 Hz so that note 60 plays it as made; pitched ones (the hand drums) sound middle C there.
#pragma once

#include "instrument_sound.h"

InstrumentSound SynthesizeKick();
InstrumentSound SynthesizeSnare();
InstrumentSound SynthesizeHat();
InstrumentSound SynthesizeOpenHat();
InstrumentSound SynthesizeShaker();
InstrumentSound SynthesizeClap();
InstrumentSound SynthesizeTom();
InstrumentSound SynthesizeCrash();
InstrumentSound SynthesizeTabla();    // a high hand drum that rings at its pitch
InstrumentSound SynthesizeLowDrum();  // a low hand drum whose pitch sinks after the stroke
