// Escape in a network game ends the match for every machine, so it first asks "Leave the match?
// Return: yes, Escape: no"; the game goes on meanwhile. Kept apart from the screen so that it
// depends only on the two keys as each frame finds them.
#pragma once

constexpr const char* leaveQuestionText = "Leave the match? Return: yes, Escape: no";

struct LeaveQuestion {
    bool asking = false;
    // The keys as the frame before found them: only a press counts, not a key still held.
    bool escapeWasDown = true;
    bool returnWasDown = true;
};

// One frame of the question: Escape pressed asks it, or takes it back; Return pressed while it is
// asked answers yes. True once the player chose to leave.
bool AnswerLeaveQuestion(LeaveQuestion& question, bool escapeDown, bool returnDown);
