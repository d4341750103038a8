// Sessions of the network tests on the loopback, serviced together on the real clock.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "blocks/fnv1a.h"
#include "net/net_session.h"

inline uint32_t TestNowMs() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
}

// A session and the events it reported so far.
struct TestMachine {
    NetSession session;
    std::vector<NetEvent> events;

    ~TestMachine() { CloseSession(session); }

    bool Saw(NetEventType type) const {
        for (const NetEvent& event : events) {
            if (event.type == type)
                return true;
        }
        return false;
    }
    const NetEvent* Last(NetEventType type) const {
        for (auto event = events.rbegin(); event != events.rend(); ++event) {
            if (event->type == type)
                return &*event;
        }
        return nullptr;
    }
};

// Services every machine each millisecond until `done` holds or the time is up; returns `done`.
inline bool ServiceUntil(const std::vector<TestMachine*>& machines, uint32_t limitMs,
                         const std::function<bool()>& done) {
    const uint32_t end = TestNowMs() + limitMs;
    while (TestNowMs() < end) {
        for (TestMachine* machine : machines) {
            ServiceSession(machine->session, TestNowMs(), machine->events);
        }
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The game's FNV-1a over every seat's controls of every tick, for comparing what machines stepped.
inline uint64_t CommandStreamFingerprint(const std::vector<FrameCommand>& stream) {
    uint64_t hash = fnv1aStart;
    for (const FrameCommand& command : stream) {
        for (const FieldControls& controls : command.controls) {
            hash = Fnv1aFold(hash, controls.leftHeld + 2u * controls.rightHeld);
        }
    }
    return hash;
}

inline NetIdentity TestIdentity() {
    return NetIdentity{"v-test", 0x5eed};
}

inline std::array<SeatKind, maxPlayers> People() {
    return {SeatKind::Person, SeatKind::Person, SeatKind::Person, SeatKind::Person};
}
