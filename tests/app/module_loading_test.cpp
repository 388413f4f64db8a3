// The rig, rotator and network modules are opened only when the environment
// asks for what they do, and one that cannot be opened starts no link: the
// bottom line says why and the contest goes on. The loaders here count and
// fail as a machine without libhamlib or libnats makes them fail.

#include <gtest/gtest.h>

#include <string>

#include "app/antenna_turn.h"
#include "app/net_station.h"
#include "app/station_links.h"
#include "app/talk_command.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

const std::string kNoHamlib =
    "libhamlib.so.4: cannot open shared object file: No such file or directory";
const std::string kNoNats =
    "libnats.so.3.4: cannot open shared object file: No such file or directory";

struct Loads {
    int Hamlib = 0, Nats = 0;
};

NetConfig NetAt4222(bool enabled) {
    NetConfig config;
    config.Enabled = enabled;
    config.Url = "nats://127.0.0.1:4222";
    config.Position = "VHF";
    return config;
}

// Loaders that count their calls and fail.
void FailingLoaders(Context& ctx, Loads& loads) {
    ctx.Links.LoadHamlib = [&loads] {
        ++loads.Hamlib;
        return HamlibLoad{nullptr, kNoHamlib};
    };
    ctx.Net.LoadSessions = [&loads] {
        ++loads.Nats;
        return NetSessionsLoad{nullptr, kNoNats};
    };
}

TEST(ModuleLoading, OnlyWhatIsAskedForIsLoaded) {
    struct Case {
        const char* Name;
        bool Rig, Rotator, Net;
        Loads Expected;
    } cases[] = {
        {"nothing", false, false, false, {0, 0}},
        {"a rig", true, false, false, {1, 0}},
        {"a rotator", false, true, false, {1, 0}},
        {"rig and rotator: one module", true, true, false, {1, 0}},
        {"a network", false, false, true, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::Harness h;
        Loads loads;
        FailingLoaders(h.Ctx, loads);
        if (c.Rig) h.Ctx.Links.RigSetting.Target = HamlibTarget{2, "127.0.0.1:4532"};
        if (c.Rotator) h.Ctx.Links.RotatorSetting.Target = HamlibTarget{2, "127.0.0.1:4533"};
        h.Ctx.Net.Config = NetAt4222(c.Net);
        StartStationLinks(h.Ctx);
        StartStationLinks(h.Ctx);  // the failure stands: not tried again
        OpenNetLink(h.Ctx);
        EXPECT_EQ(loads.Hamlib, c.Expected.Hamlib);
        EXPECT_EQ(loads.Nats, c.Expected.Nats);
        EXPECT_FALSE(h.Ctx.Links.Rig || h.Ctx.Links.Rotator || h.Ctx.Net.Link);
    }
}

TEST(ModuleLoading, AModuleThatCannotBeLoadedStartsNoLinkAndSaysWhy) {
    test::Harness h;
    Loads loads;
    FailingLoaders(h.Ctx, loads);
    h.Ctx.Links.RigSetting.Target = HamlibTarget{2, "127.0.0.1:4532"};
    h.Ctx.Links.RotatorSetting.Target = HamlibTarget{2, "127.0.0.1:4533"};
    h.Ctx.Net.Config = NetAt4222(true);
    StartStationLinks(h.Ctx);
    OpenNetLink(h.Ctx);
    EXPECT_FALSE(StationLinksSet(h.Ctx));
    EXPECT_FALSE(NetLinkSet(h.Ctx));
    EXPECT_EQ(h.Ctx.Links.RigSetting.Error, "RIG: cannot load hamlib: " + kNoHamlib);
    EXPECT_EQ(h.Ctx.Links.RotatorSetting.Error, "ROTATOR: cannot load hamlib: " + kNoHamlib);
    EXPECT_EQ(h.Ctx.Net.LoadError, "NET: cannot load libnats: " + kNoNats);

    // Start-up's line of refused settings begins with the rig's, cut at the check window.
    ShowStationLinkSettingErrors(h.Ctx);
    EXPECT_EQ(h.Row(25, 1, 60), "    RIG: cannot load hamlib: libhamlib.so.4: cannot open sha");
    // The commands that need a link say why there is none.
    TurnAntenna(h.Ctx);
    EXPECT_EQ(h.Row(25, 5, 42), "ROTATOR: cannot load hamlib: libhamlib");
    TalkCommand(h.Ctx);
    EXPECT_EQ(h.Row(25, 5, 44), "NET: cannot load libnats: libnats.so.3.4");
}

// Without the modules the contest goes on: a contact is logged and the quit is clean.
TEST(ModuleLoading, TheContestGoesOnWithoutTheModules) {
    test::RunningStation s;
    Loads loads;
    FailingLoaders(s.Ctx, loads);
    s.Ctx.Links.RigSetting.Target = HamlibTarget{2, "127.0.0.1:4532"};
    s.Ctx.Net.ReadConfig = [] { return NetConfigResult{NetAt4222(true), ""}; };
    s.Contact("QB2CD", "JO60AA").Quit();
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(loads.Hamlib, 1);
    EXPECT_EQ(loads.Nats, 1);
    EXPECT_NE(s.ReadFile("APRIL.144").find("QB2CD"), std::string::npos);
    EXPECT_FALSE(s.FileExists("APRIL.OUT"));
}

}  // namespace
}  // namespace teskalo
