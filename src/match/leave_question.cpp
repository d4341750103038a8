// The question before leaving a network game.
#include "match/leave_question.h"

// Detects presses against the key states of the call before, stored even while nothing is asked,
// so a Return already held when Escape asks is no answer.
bool AnswerLeaveQuestion(LeaveQuestion& question, bool escapeDown, bool returnDown) {
    const bool escapePressed = escapeDown && !question.escapeWasDown;
    const bool returnPressed = returnDown && !question.returnWasDown;
    question.escapeWasDown = escapeDown;
    question.returnWasDown = returnDown;
    // Tested before Escape, so both pressed in one frame while asking still leaves.
    if (question.asking && returnPressed) {
        return true;
    }
    if (escapePressed) {
        question.asking = !question.asking;
    }
    return false;
}
