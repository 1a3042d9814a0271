#pragma once
// The pace of the link: the intervals of its three timers.  Every count the
// session keeps (silence, retries, heartbeats, the wait for a mode
// command's confirmation) is in ticks of these timers, so one value sets
// the pace of the whole link.  The programs run at the box's pace, the
// defaults below; a test that drives the real session over real sockets may
// run it faster with faster().

#include <algorithm>

struct LinkTiming {
    int searchMs = 1000;         // Timer1: one search step
    int transferStartMs = 100;   // Timer2 until the box answered a search
    int transferMs = 50;         // Timer2 over USB HID and serial
    int transferTcpMs = 160;     // Timer2 over TCP
    int holdMs = 20;             // HoldTimer: write queue and heartbeat

    // The same pacing `factor` times faster (no interval under 1 ms).
    constexpr LinkTiming faster(int factor) const
    {
        const int f = std::max(1, factor);
        auto div = [f](int ms) { return std::max(1, ms / f); };
        return {div(searchMs), div(transferStartMs), div(transferMs), div(transferTcpMs), div(holdMs)};
    }
    int transferMsFor(bool tcp) const { return tcp ? transferTcpMs : transferMs; }
};
