// teskalo-tickbench [sending|idle] SECONDS: runs the real tick thread on the
// keyer for SECONDS and reports what it costs. "sending" (the default) keeps
// the send queue full: the step rate, the lateness of the ticks behind their
// deadlines and the CPU time. "idle" leaves the queue empty, as in the entry
// field: the wake-ups per second of the whole process (context switches of
// all its threads, from /proc/self/task) and its CPU time, and checks that the
// operating time counted every clock tick. The last line is meant for
// comparing runs.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "keyer/keyer_step.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"
#include "model/context.h"

namespace {

// No keys ever arrive.
class IdleKeyboard : public teskalo::Keyboard {
  protected:
    teskalo::PcKey WaitKey() override { return {}; }
    bool Poll() override { return false; }
};

// The keyer's own client, counting the keyer steps and noting the times of
// the clock ticks: the rate is taken over whole rounds of eleven ticks.
struct StepCount {
    teskalo::Context* Ctx;
    teskalo::TickClient Keyer;
    uint64_t Steps = 0;
    uint64_t StepsAtFirst = 0, StepsAtLast = 0;
    int64_t FirstNanos = 0, LastNanos = 0;
};

int64_t MonotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

// Voluntary and involuntary context switches of every thread of the process:
// each is one time a thread went off the CPU, so one wake-up.
long long ContextSwitches() {
    long long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    return total;
}

void CountingTick(void* arg) {
    auto& c = *static_cast<StepCount*>(arg);
    c.Keyer.Tick(c.Keyer.Arg);
    if (c.Ctx->Keyer.TickDivider != 0) {
        ++c.Steps;
        return;
    }
    int64_t now = MonotonicNanos();  // the clock tick
    if (c.FirstNanos == 0) {
        c.FirstNanos = now;
        c.StepsAtFirst = c.Steps;
    }
    c.LastNanos = now;
    c.StepsAtLast = c.Steps;
}

bool CountingIdle(void* arg) {
    auto& c = *static_cast<StepCount*>(arg);
    return c.Keyer.Idle(c.Keyer.Arg);
}

uint64_t CountingTicksToEvent(void* arg, int64_t nanosToNext) {
    auto& c = *static_cast<StepCount*>(arg);
    return c.Keyer.TicksToEvent(c.Keyer.Arg, nanosToNext);
}

int64_t Percentile(const std::vector<int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

// Sending: the queue is topped up a few times a second, never running dry.
void KeepSending(teskalo::Context& ctx, int64_t until) {
    const std::string text = "CQ CQ TEST QA1AB QA1AB TEST ";
    while (MonotonicNanos() < until) {
        bool low = false;
        {
            teskalo::TickGuard guard(ctx.TickMutex);
            low = ctx.Keyer.CwSendQueue.Length < 100;
        }
        if (low) teskalo::AppendToQueue(ctx, text + text + text);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

void Usage() {
    std::fprintf(stderr, "usage: teskalo-tickbench [sending|idle] SECONDS\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool idle = false;
    int arg = 1;
    if (argc > 1 && (std::strcmp(argv[1], "idle") == 0 || std::strcmp(argv[1], "sending") == 0)) {
        idle = std::strcmp(argv[1], "idle") == 0;
        ++arg;
    }
    double seconds = argc > arg ? std::atof(argv[arg]) : 0.0;
    if (seconds <= 0) {
        Usage();
        return 2;
    }
    teskalo::ScreenArray screen;
    teskalo::Console console(screen);
    IdleKeyboard keyboard;
    teskalo::SystemTimeSource time;
    teskalo::ProgramClock clock(time);
    teskalo::Files files("/tmp");
    teskalo::Context ctx(console, keyboard, clock, files);

    teskalo::TickView tick = teskalo::TickViewOf(ctx);
    StepCount count{&ctx, teskalo::KeyerTickClient(tick)};
    teskalo::TickClient client;
    client.Tick = CountingTick;
    client.Idle = CountingIdle;
    client.TicksToEvent = CountingTicksToEvent;
    client.Arg = &count;
    teskalo::LatenessLog lateness(static_cast<size_t>(seconds * 210.0) + 16);

    double cpuBefore = CpuSeconds();
    long long switchesBefore = ContextSwitches();
    int64_t wallBefore = MonotonicNanos();
    ctx.Ticks.Start(ctx.TickMutex, client, &lateness);
    const int64_t until = wallBefore + static_cast<int64_t>(seconds * 1e9);
    if (idle)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    else
        KeepSending(ctx, until);
    long long switches = ContextSwitches() - switchesBefore;
    double wall = static_cast<double>(MonotonicNanos() - wallBefore) / 1e9;
    double cpu = CpuSeconds() - cpuBefore;
    uint64_t worked = 0, run = 0, dropped = 0;
    {
        teskalo::TickGuard guard(ctx.TickMutex);  // brings the counts up to now
        worked = ctx.Keyer.ActiveWorkedTime;
        run = ctx.Ticks.TicksRun();
        dropped = ctx.Ticks.TicksDropped();
    }
    ctx.Ticks.Stop();

    std::vector<int64_t> late(lateness.Nanos.begin(),
                              lateness.Nanos.begin() + static_cast<long>(lateness.Count.load()));
    std::sort(late.begin(), late.end());
    std::printf("mode=%s ticks_run=%llu dropped=%llu real_time_priority=%s\n",
                idle ? "idle" : "sending", static_cast<unsigned long long>(run),
                static_cast<unsigned long long>(dropped), ctx.Ticks.RealTime() ? "yes" : "no");
    const double clockTicks = wall * teskalo::kTimerHz / teskalo::kTimerDivisor / 11.0;
    std::printf("active_worked_ticks=%llu expected=%.1f\n", static_cast<unsigned long long>(worked),
                clockTicks);
    const double wakeups = static_cast<double>(switches) / wall;
    if (idle) {
        std::printf("wakeups_per_s=%.2f cpu_percent=%.4f\n", wakeups, 100.0 * cpu / wall);
        return 0;
    }
    double span = static_cast<double>(count.LastNanos - count.FirstNanos) / 1e9;
    double rate =
        span > 0 ? static_cast<double>(count.StepsAtLast - count.StepsAtFirst) / span : 0.0;
    std::printf(
        "rate=%.4f p50_us=%lld p99_us=%lld max_us=%lld wakeups_per_s=%.2f cpu_percent=%.3f\n", rate,
        static_cast<long long>(Percentile(late, 0.50) / 1000),
        static_cast<long long>(Percentile(late, 0.99) / 1000),
        static_cast<long long>(late.empty() ? 0 : late.back() / 1000), wakeups, 100.0 * cpu / wall);
    return 0;
}
