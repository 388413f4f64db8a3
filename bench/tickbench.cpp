// teskalo-tickbench SECONDS: runs the real tick thread on an idle keyer and
// reports the step rate, the lateness of the ticks behind their deadlines and
// the CPU time the process used. The last line is meant for comparing runs.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "keyer/keyer_step.h"
#include "model/context.h"

namespace {

// No keys ever arrive.
class IdleKeyboard : public teskalo::Keyboard {
  protected:
    teskalo::PcKey WaitKey() override { return {}; }
    bool Poll() override { return false; }
};

struct StepCount {
    teskalo::Context* Ctx;
    uint64_t Steps = 0;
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

// The tick as the program runs it, counting the keyer steps and their times.
void CountingTick(void* arg) {
    auto& c = *static_cast<StepCount*>(arg);
    teskalo::TickGuard guard(c.Ctx->TickMutex);
    teskalo::KeyerTick(*c.Ctx);
    if (c.Ctx->Keyer.TickDivider == 0) return;  // the clock tick
    int64_t now = MonotonicNanos();
    if (c.Steps == 0) c.FirstNanos = now;
    c.LastNanos = now;
    ++c.Steps;
}

int64_t Percentile(const std::vector<int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: teskalo-tickbench SECONDS\n");
        return 2;
    }
    teskalo::ScreenArray screen;
    teskalo::Console console(screen);
    IdleKeyboard keyboard;
    teskalo::SystemTimeSource time;
    teskalo::ProgramClock clock(time);
    teskalo::Files files("/tmp");
    teskalo::Context ctx(console, keyboard, clock, files);

    StepCount count{&ctx};
    teskalo::LatenessLog lateness(static_cast<size_t>(seconds * 210.0) + 16);
    double cpuBefore = CpuSeconds();
    int64_t wallBefore = MonotonicNanos();
    ctx.Ticks.Start(CountingTick, &count, &lateness);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    ctx.Ticks.Stop();
    double wall = static_cast<double>(MonotonicNanos() - wallBefore) / 1e9;
    double cpu = CpuSeconds() - cpuBefore;

    std::vector<int64_t> late(lateness.Nanos.begin(),
                              lateness.Nanos.begin() + static_cast<long>(lateness.Count.load()));
    std::sort(late.begin(), late.end());
    double span = static_cast<double>(count.LastNanos - count.FirstNanos) / 1e9;
    double rate = span > 0 ? static_cast<double>(count.Steps - 1) / span : 0.0;
    std::printf("ticks=%zu steps=%llu real_time_priority=%s\n", late.size(),
                static_cast<unsigned long long>(count.Steps), ctx.Ticks.RealTime() ? "yes" : "no");
    std::printf("rate=%.4f p50_us=%lld p99_us=%lld max_us=%lld cpu_percent=%.3f\n", rate,
                static_cast<long long>(Percentile(late, 0.50) / 1000),
                static_cast<long long>(Percentile(late, 0.99) / 1000),
                static_cast<long long>(late.empty() ? 0 : late.back() / 1000), 100.0 * cpu / wall);
    return 0;
}
