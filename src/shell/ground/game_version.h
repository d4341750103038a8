// The program's version as the main menu shows it; network matches are played only between
// machines of one version.
#pragma once

constexpr char gameVersionText[] = "v0.65";
