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

struct s_rot;

namespace teskalo {

struct RotatorSnapshot {
    bool Connected = false;
    bool Moving = false;   // turning towards TargetAzimuth
    double Azimuth = 0;    // degrees, the last reading
    double Elevation = 0;  // degrees, the last reading
    double TargetAzimuth = 0;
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
    // Ends the thread and closes the rotator; safe to call twice. The antenna
    // is not stopped: it finishes a turn it was given.
    void Shutdown();
    // Asks for a turn to `azimuth` degrees (taken modulo 360) at `elevation`;
    // false, and nothing asked, while the rotator is not connected.
    bool TurnTo(double azimuth, double elevation = 0);
    // Asks the rotator to stop where it is.
    void Stop();
    RotatorSnapshot Snapshot() const;
    // A failure or the rotator back again, each once, for the bottom line.
    std::optional<std::string> TakeMessage();

  private:
    enum class Request { None, Turn, Stop };
    struct Order {
        Request What;
        double Azimuth, Elevation;
    };

    void Run();
    Order TakeRequest();
    bool Open();
    bool Carry(const Order& order);
    bool Read();
    void Close();
    void Fail(const std::string& what, int code);

    const HamlibTarget target_;
    const LinkTiming timing_;
    HamlibGate& gate_;
    s_rot* rot_ = nullptr;  // only the link's thread touches it
    bool everOpened_ = false;
    int stillReadings_ = 0;     // readings in a row without movement
    mutable std::mutex mutex_;  // guards all below
    Request request_ = Request::None;
    double requestAzimuth_ = 0, requestElevation_ = 0;
    RotatorSnapshot snapshot_;
    LinkHealth health_;
    LinkThread thread_;
};

}  // namespace teskalo
