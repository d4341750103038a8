// The eight-second title sequence shown at start-up.
#pragma once

void RunIntro();
