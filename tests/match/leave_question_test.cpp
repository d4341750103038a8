// The question before leaving a network game: only presses count, Escape asks and takes it back,
// Return answers yes only while it is asked.
#include "match/leave_question.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One frame of a case: the two keys handed to AnswerLeaveQuestion, then what must hold after that
// call, namely question.asking and the returned answer. The initialisers are positional, so
// {false, true, true, true} means Return pressed, the question still standing, and the call saying
// to leave.
struct Frame {
    bool escape;
    bool enter;
    bool asking;
    bool leaves;
};

TEST(LeaveQuestion, EscapeAsksAndReturnAnswers) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    };
    const std::vector<Case> cases = {
        {"Escape held from before the game asks nothing",
         {{true, false, false, false}, {true, false, false, false}}},
        {"Return alone leaves nothing",
         {{false, false, false, false}, {false, true, false, false}}},
        {"Escape then Return leaves",
         {{false, false, false, false},
          {true, false, true, false},
          {false, false, true, false},
          {false, true, true, true}}},
        {"Escape held does not take the question back, a second press does",
         {{false, false, false, false},
          {true, false, true, false},
          {true, false, true, false},
          {false, false, true, false},
          {true, false, false, false},
          {false, true, false, false}}},
        {"Return held into the question is no answer",
         {{false, true, false, false},
          {true, true, true, false},
          {false, true, true, false},
          {false, false, true, false},
          {false, true, true, true}}},
    };
    for (const Case& c : cases) {
        // Each case starts with a fresh question and keeps it through all its frames, because a
        // press can be told from a held key only by what earlier calls saw. That is why the first
        // case has Escape down in its very first frame and expects no question.
        LeaveQuestion question;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& frame = c.frames[i];
            EXPECT_EQ(AnswerLeaveQuestion(question, frame.escape, frame.enter), frame.leaves)
                << c.what << ", frame " << i;
            EXPECT_EQ(question.asking, frame.asking) << c.what << ", frame " << i;
        }
    }
}

}  // namespace
