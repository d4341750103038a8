// The rising credits behind the main menu's "Credits".
#pragma once

void RunCredits();
