// The network's figures: the bytes each machine sends in a four-seat match (four machines on the
// loopback, one seat each, for two seconds of ticks, as ENet counts them plus 28 bytes of IPv4 and
// UDP headers a datagram).
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "net/net_session.h"

namespace {

// Milliseconds since the first call, whose own result is 0 because `start` is set then; the steady
// clock keeps changes of the system time out of the deadlines below.
uint32_t NowMs() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
}

// 20 bytes of IPv4 header without options plus 8 of UDP.
constexpr uint32_t udpIpHeaderBytes = 28;

// One pass over every session, then a millisecond's sleep so that the loops calling this don't
// spin.
void ServiceAll(std::array<NetSession, maxMachines>& machines, std::vector<NetEvent>& events) {
    for (NetSession& session : machines) ServiceSession(session, NowMs(), events);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BM_FourSeatMatchTraffic(benchmark::State& state) {
    const NetIdentity identity{"bench", 1};
    const std::array<SeatKind, maxPlayers> people{};
    for (auto _ : state) {
        std::array<NetSession, maxMachines> machines;
        std::vector<NetEvent> events;
        std::string error;
        if (!HostSession(machines[0], 0, identity, 1, people, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The joiners take the port from the host session once it is open, so no fixed port is
        // needed.
        const std::string address = "127.0.0.1:" + std::to_string(HostPort(machines[0]));
        for (int32_t m = 1; m < maxMachines; ++m) {
            JoinSession(machines[m], address, identity, 1, people, error);
        }
        // At most five seconds of lobby. The host starts the match once seat 3 has a machine, and
        // the wait ends when the last machine has seen it begin.
        for (uint32_t end = NowMs() + 5000; NowMs() < end && !machines[3].matchBegun;) {
            if (!machines[0].matchBegun && machines[0].lobby.seatMachine[3] != noMachine) {
                StartNetMatch(machines[0], MatchStart{});
            }
            ServiceAll(machines, events);
        }
        // ENet's totals run from the host's creation, so they are noted here and subtracted later
        // to leave the lobby's traffic out.
        std::array<uint32_t, maxMachines> bytes{}, datagrams{};
        for (int32_t m = 0; m < maxMachines; ++m) {
            bytes[m] = machines[m].host->totalSentData;
            datagrams[m] = machines[m].host->totalSentPackets;
        }
        constexpr uint32_t ticks = 200;
        const uint32_t start = NowMs();
        for (uint32_t end = start + 10000; NowMs() < end;) {
            // The ticks the clock has reached, capped at 200, so a machine that fell behind
            // catches up in the inner loop.
            const uint32_t due = std::min((NowMs() - start) / tickMs, ticks);
            bool done = true;
            for (NetSession& session : machines) {
                FrameCommand local;
                // The key changes every 30 ticks: at tick 29 it is up (29 / 30 = 0), at tick 45
                // down (45 / 30 = 1).
                local.controls[session.localMachine].leftHeld =
                    (session.lockstep.nextTick / 30) % 2;
                while (session.lockstep.nextTick < due) {
                    // Sent before the readiness check; after a break nextTick is unchanged, so the
                    // next pass calls this again for the same tick.
                    SendLocalTick(session, local);
                    if (!ReadyToStep(session.lockstep, session.lockstep.nextTick))
                        break;
                    StepTick(session.lockstep);
                }
                done = done && session.lockstep.nextTick >= ticks;
            }
            ServiceAll(machines, events);
            if (done)
                break;
        }
        const double seconds = (NowMs() - start) / 1000.0;
        double joinerRate = 0;
        for (int32_t m = 0; m < maxMachines; ++m) {
            // For example, 10000 bytes in 200 datagrams count as 10000 + 28 * 200 = 15600.
            const double sent =
                (machines[m].host->totalSentData - bytes[m]) +
                udpIpHeaderBytes * (machines[m].host->totalSentPackets - datagrams[m]);
            if (m == 0)
                state.counters["host_bytes_per_s"] = sent / seconds;
            else
                joinerRate = std::max(joinerRate, sent / seconds);
        }
        state.counters["joiner_bytes_per_s"] = joinerRate;
        for (NetSession& session : machines) CloseSession(session);
    }
}
// One run, as it is paced by the clock; real time, because much of it is spent asleep.
BENCHMARK(BM_FourSeatMatchTraffic)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
