#pragma once
// The rig and rotator links as the program reaches them: through the module
// teskalo-hamlib.so, which alone links libhamlib, opened with the first link
// the environment asks for. The objects behind these interfaces are the
// RigLink and RotatorLink of that module; their contracts are those classes'.

#include <memory>
#include <optional>
#include <string>

#include "platform/hamlib/hamlib_config.h"
#include "platform/hamlib/rig_link.h"
#include "platform/hamlib/rotator_link.h"
#include "platform/ticks/wake_event.h"

namespace teskalo {

class RigPort {
  public:
    virtual ~RigPort() = default;
    virtual void SetNews(WakeEvent* news) = 0;
    // Before Start: PTT through the rig, wished in CatPtt().
    virtual void UsePtt() = 0;
    virtual PttWish& CatPtt() = 0;
    virtual void Start() = 0;
    virtual void Shutdown() = 0;
    virtual RigSnapshot Snapshot() const = 0;
    virtual std::optional<std::string> TakeMessage() = 0;
};

class RotatorPort {
  public:
    virtual ~RotatorPort() = default;
    virtual void SetNews(WakeEvent* news) = 0;
    virtual void Start() = 0;
    virtual void Shutdown() = 0;
    virtual RotatorLink::Turn TurnTo(double azimuth, double elevation = 0) = 0;
    virtual void Stop() = 0;
    virtual RotatorSnapshot Snapshot() const = 0;
    virtual std::optional<std::string> TakeMessage() = 0;
};

// Makes the links; it holds the gate they share, so it outlives them.
class HamlibLinks {
  public:
    virtual ~HamlibLinks() = default;
    virtual std::unique_ptr<RigPort> MakeRig(const HamlibTarget& target,
                                             const LinkTiming& timing) = 0;
    virtual std::unique_ptr<RotatorPort> MakeRotator(const HamlibTarget& target,
                                                     const LinkTiming& timing) = 0;
};

// The module's entry point: a new HamlibLinks, owned by the caller. The
// version in the name changes with these interfaces, so that a module of
// another build is refused rather than called wrongly.
inline constexpr char kHamlibModuleFile[] = "teskalo-hamlib.so";
inline constexpr char kHamlibModuleEntry[] = "teskalo_hamlib_links_v2";
using HamlibModuleEntry = HamlibLinks* (*)();

struct HamlibLoad {
    std::unique_ptr<HamlibLinks> Links;  // null when the module could not be loaded
    std::string Error;                   // then why, the dynamic loader's text
};

// Opens the module (see platform/plugins/module_loader.h) and makes the links.
HamlibLoad LoadHamlibLinks();

}  // namespace teskalo
