// A frame deadline for every screen at the chosen rate, instead of a fixed sleep that would add
// the sleep to however long the frame took to draw.
#include "shell/ground/frame_pacing.h"

#include <SDL.h>

#include "platform/clock.h"
#include "shell/ground/game_assets.h"

namespace {

// Every screen shares this one pacer, so a change of screen carries its deadline on. PresentScreen
// counts each present and clears the exposed mark; WaitForFrameDeadline then sleeps only for what
// is left of the period. ShowMenuFrame compares the count with the one stored beside its picture
// to tell whether another picture has been shown since.
FramePacer pacer;
int32_t displayRefreshHz = 0;
uint64_t presents = 0;
bool exposed = false;

constexpr int64_t microsecondsPerSecond = 1000000;

int64_t PeriodOf(int32_t hertz) {
    // Half of hertz is added to round to the nearest microsecond: 60 gives 1000030 / 60 = 16667.
    // hertz must be above 0.
    return (microsecondsPerSecond + hertz / 2) / hertz;
}

void WaitForFrameDeadline(FrameKind kind) {
    const int64_t period = FramePeriodUs(GameAssets::settings.frameRate, kind, displayRefreshHz);
    const int64_t now = MonotonicMicroseconds();
    const int64_t deadline = NextFrameDeadline(pacer, now, period);
    if (deadline > now) {
        SleepUntilMicroseconds(deadline);
    }
}

}  // namespace

int64_t FramePeriodUs(FrameRate rate, FrameKind kind, int32_t refreshHz) {
    switch (rate) {
        case FrameRate::Display:
            return kind == FrameKind::Play
                       ? 0
                       : PeriodOf(refreshHz > 0 ? refreshHz : fallbackRefreshHz);
        case FrameRate::Fps60:
            return PeriodOf(60);
        case FrameRate::Fps120:
            return PeriodOf(120);
        case FrameRate::Fps240:
            return PeriodOf(240);
        case FrameRate::Unlimited:
            break;
    }
    return 0;
}

int64_t NextFrameDeadline(FramePacer& framePacer, int64_t nowUs, int64_t periodUs) {
    if (periodUs <= 0) {
        framePacer.started = false;
        return nowUs;
    }
    const int64_t next = framePacer.deadlineUs + periodUs;
    // With the last deadline at 100000 and a period of 16667, next is 116667: at 133334 it is
    // kept, though past, and the caller does not sleep; at 133335 the count restarts.
    if (!framePacer.started || next < nowUs - periodUs || next > nowUs + periodUs) {
        framePacer.started = true;
        framePacer.deadlineUs = nowUs;
        return nowUs;
    }
    framePacer.deadlineUs = next;
    return next;
}

void SetDisplayRefreshHz(int32_t hertz) {
    displayRefreshHz = hertz;
}

void PresentScreen() {
    SDL_UpdateRect(GameAssets::screen, 0, 0, 0, 0);
    ++presents;
    exposed = false;
}

void PresentFrame(FrameKind kind) {
    PresentScreen();
    WaitForFrameDeadline(kind);
}

void NoteScreenExposed() {
    exposed = true;
}

void ShowMenuFrame(StillPicture& still, const std::string& shown,
                   const std::function<void()>& draw) {
    if (exposed || still.present == 0 || still.present != presents || still.shown != shown) {
        draw();
        PresentScreen();
        still.shown = shown;
        // Read after PresentScreen has raised the count; taken before, it would never match and
        // the menu would be drawn every frame.
        still.present = presents;
    }
    WaitForFrameDeadline(FrameKind::Menu);
}

void WaitWithPicture() {
    if (exposed) {
        PresentScreen();
    }
    WaitForFrameDeadline(FrameKind::Menu);
}
