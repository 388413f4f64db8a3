// The entry point of teskalo-hamlib.so: the rig and rotator links behind the
// interfaces the program knows (hamlib_links.h).

#include <utility>

#include "platform/hamlib/hamlib_links.h"
#include "platform/hamlib/hamlib_support.h"
#include "platform/hamlib/rig_link.h"
#include "platform/hamlib/rotator_link.h"

namespace teskalo {
namespace {

// Forwards each call to the RigLink it holds by value, so the link lives exactly as long as the
// port and callers need only the abstract interface.
class ModuleRig final : public RigPort {
  public:
    ModuleRig(const HamlibTarget& target, HamlibGate& gate, const LinkTiming& timing)
        : link_(target, gate, timing) {}
    void SetNews(WakeEvent* news) override { link_.SetNews(news); }
    void UsePtt() override { link_.UsePtt(); }
    PttWish& CatPtt() override { return link_.CatPtt(); }
    void Start() override { link_.Start(); }
    void Shutdown() override { link_.Shutdown(); }
    RigSnapshot Snapshot() const override { return link_.Snapshot(); }
    std::optional<std::string> TakeMessage() override { return link_.TakeMessage(); }

  private:
    RigLink link_;
};

class ModuleRotator final : public RotatorPort {
  public:
    ModuleRotator(const HamlibTarget& target, HamlibGate& gate, const LinkTiming& timing)
        : link_(target, gate, timing) {}
    void SetNews(WakeEvent* news) override { link_.SetNews(news); }
    void Start() override { link_.Start(); }
    void Shutdown() override { link_.Shutdown(); }
    // The default elevation of 0 stands in RotatorPort alone. Default arguments follow the static
    // type, so a call through the interface may leave it out.
    RotatorLink::Turn TurnTo(double azimuth, double elevation) override {
        return link_.TurnTo(azimuth, elevation);
    }
    void Stop() override { link_.Stop(); }
    RotatorSnapshot Snapshot() const override { return link_.Snapshot(); }
    std::optional<std::string> TakeMessage() override { return link_.TakeMessage(); }

  private:
    RotatorLink link_;
};

// Hands the same gate to both kinds of port, which is what keeps the rig and rotator threads from
// being inside hamlib together.
class ModuleLinks final : public HamlibLinks {
  public:
    std::unique_ptr<RigPort> MakeRig(const HamlibTarget& target,
                                     const LinkTiming& timing) override {
        return std::make_unique<ModuleRig>(target, gate_, timing);
    }
    std::unique_ptr<RotatorPort> MakeRotator(const HamlibTarget& target,
                                             const LinkTiming& timing) override {
        return std::make_unique<ModuleRotator>(target, gate_, timing);
    }

  private:
    // RigLink keeps a reference to this, so destroy the ports before this object. Its constructor
    // silences hamlib before a link exists.
    HamlibGate gate_;
};

}  // namespace
}  // namespace teskalo

// C linkage keeps the name unmangled, so it equals the string in kHamlibModuleEntry; rename both
// together. LoadHamlibLinks puts the returned pointer into a unique_ptr.
extern "C" __attribute__((visibility("default"))) teskalo::HamlibLinks* teskalo_hamlib_links_v2() {
    return new teskalo::ModuleLinks;
}
