// The instrument kinds a score can name, each synthesized on demand.
#pragma once

#include <string>

#include "instrument_sound.h"

// False when kind is not one of the known instruments.
bool SynthesizeInstrument(const std::string& kind, InstrumentSound& out);
