#pragma once
// The antenna rotator through hamlib, on a thread of the link's own like the
// rig: TurnTo() and Stop() only leave a request and wake the thread, which
// sends it to the rotator and reads the heading five times a second while the
// antenna turns (once a second while it stands). The main loop reads a
// snapshot under the link's own mutex and never waits on the rotator.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/hamlib/hamlib_config.h"
#include "platform/hamlib/hamlib_support.h"
#include "platform/hamlib/link_health.h"
#include "platform/hamlib/link_thread.h"
#include "platform/ticks/wake_event.h"

struct s_rot;

namespace teskalo {

struct RotatorSnapshot {
    bool Connected = false;
    bool Moving = false;   // turning towards TargetAzimuth
    double Azimuth = 0;    // degrees, the last reading
    double Elevation = 0;  // degrees, the last reading
    double TargetAzimuth = 0;
    // The azimuths the rotator takes, as hamlib reports them at the open
    // (min_az/max_az): 0..360, -180..180, 0..450 ...
    double MinAzimuth = 0, MaxAzimuth = 360;
    uint64_t Sequence = 0;  // rises with every reading and every change of state
    uint32_t Failures = 0;  // rises once per spell of failure
    std::string Error;      // the text of the latest failure, empty before any
};

class RotatorLink {
  public:
    RotatorLink(HamlibTarget target, HamlibGate& gate, LinkTiming timing = {});
    ~RotatorLink() { Shutdown(); }
    RotatorLink(const RotatorLink&) = delete;
    RotatorLink& operator=(const RotatorLink&) = delete;

    void Start();
    // Signalled, before Start, whenever the snapshot changes or a message
    // waits (not for a reading that found everything as it was).
    void SetNews(WakeEvent* news) { news_ = news; }
    // Ends the thread and closes the rotator; safe to call twice. The antenna
    // is not stopped: it finishes a turn it was given.
    void Shutdown();
    enum class Turn { Asked, NotConnected, OutOfRange };
    // Asks for a turn to the bearing `azimuth` degrees (taken modulo 360) at
    // `elevation`, sent as the rotator's range holds it (285.7 as -74.3 on a
    // -180..180 rotator; of two ways, the one nearer the heading). Nothing is
    // asked while the rotator is not connected, or when its range holds no
    // way to the bearing.
    Turn TurnTo(double azimuth, double elevation = 0);
    // Asks the rotator to stop where it is.
    void Stop();
    RotatorSnapshot Snapshot() const;
    // A failure, the rotator back again or a command it refused (the link
    // stays: a refusal is an answer), each once, for the bottom line.
    std::optional<std::string> TakeMessage();

  private:
    enum class Request { None, Turn, Stop };
    struct Order {
        Request What;
        double Azimuth, Elevation;
    };

    void Run();
    Order TakeRequest();
    bool DaemonMayOpen();
    bool Open();
    bool Carry(const Order& order);
    bool Read();
    void Close();
    void Fail(const std::string& what, int code);
    void Tell();  // after the mutex is let go, so the main loop finds the news

    const HamlibTarget target_;
    const LinkTiming timing_;
    HamlibGate& gate_;
    s_rot* rot_ = nullptr;  // only the link's thread touches it
    bool everOpened_ = false;
    int stillReadings_ = 0;     // readings in a row without movement
    mutable std::mutex mutex_;  // guards all below
    double rawAzimuth_ = 0;     // the last reading as the rotator gave it, within its range
    Request request_ = Request::None;
    double requestAzimuth_ = 0, requestElevation_ = 0;
    RotatorSnapshot snapshot_;
    LinkHealth health_;
    std::optional<std::string> refusal_;
    WakeEvent* news_ = nullptr;
    LinkThread thread_;
};

}  // namespace teskalo
