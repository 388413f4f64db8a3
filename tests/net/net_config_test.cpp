#include "net/net_config.h"

#include <gtest/gtest.h>

#include <map>

namespace teskalo {
namespace {

TEST(NetConfig, FromTheEnvironment) {
    struct Case {
        const char* Name;
        std::map<std::string, std::string> Env;
        std::string Host;
        bool Enabled;
        std::string Position;
        int Replicas;
        std::string Error;
    } cases[] = {
        {"no network", {}, "field-pc", false, "", 1, ""},
        {"empty means none", {{"TESKALO_NET", ""}}, "field-pc", false, "", 1, ""},
        {"given position",
         {{"TESKALO_NET", "nats://10.0.0.5:4222"}, {"TESKALO_POSITION", "MW_1"}},
         "field-pc",
         true,
         "MW_1",
         1,
         ""},
        {"host name reduced",
         {{"TESKALO_NET", "nats://hill.local:4222"}},
         "tent-2.hill.local",
         true,
         "tent-2hilllocal",
         1,
         ""},
        {"host name of nothing usable",
         {{"TESKALO_NET", "nats://h:4222"}},
         "...",
         true,
         "POSITION",
         1,
         ""},
        {"replicas",
         {{"TESKALO_NET", "nats://h:4222"}, {"TESKALO_NET_REPLICAS", "3"}},
         "pc",
         true,
         "pc",
         3,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto env = [&](const char* name) -> const char* {
            auto it = c.Env.find(name);
            return it == c.Env.end() ? nullptr : it->second.c_str();
        };
        NetConfigResult r = ReadNetConfig(env, c.Host);
        EXPECT_EQ(r.Error, c.Error);
        EXPECT_EQ(r.Config.Enabled, c.Enabled);
        EXPECT_EQ(r.Config.Position, c.Position);
        EXPECT_EQ(r.Config.Replicas, c.Replicas);
    }
}

TEST(NetConfig, BadValuesAreRefused) {
    struct Case {
        std::string Var, Value, Error;
    } cases[] = {
        {"TESKALO_NET", "http://h:4222", "TESKALO_NET must be nats://HOST:PORT"},
        {"TESKALO_NET", "nats://h", "TESKALO_NET must be nats://HOST:PORT"},
        {"TESKALO_NET", "nats://:4222", "TESKALO_NET must be nats://HOST:PORT"},
        {"TESKALO_NET", "nats://h:0", "TESKALO_NET must be nats://HOST:PORT"},
        {"TESKALO_NET", "nats://h:65536", "TESKALO_NET must be nats://HOST:PORT"},
        {"TESKALO_NET", "nats://h:42a", "TESKALO_NET must be nats://HOST:PORT"},
        {"TESKALO_NET", "nats://a b:4222", "TESKALO_NET must be nats://HOST:PORT"},
        {"TESKALO_POSITION", "MW.1", "TESKALO_POSITION: 1 to 32 of A-Z a-z 0-9 - _"},
        {"TESKALO_POSITION", "MW 1", "TESKALO_POSITION: 1 to 32 of A-Z a-z 0-9 - _"},
        {"TESKALO_POSITION", std::string(33, 'A'), "TESKALO_POSITION: 1 to 32 of A-Z a-z 0-9 - _"},
        {"TESKALO_NET_REPLICAS", "0", "TESKALO_NET_REPLICAS must be 1 to 5"},
        {"TESKALO_NET_REPLICAS", "6", "TESKALO_NET_REPLICAS must be 1 to 5"},
        {"TESKALO_NET_REPLICAS", "x", "TESKALO_NET_REPLICAS must be 1 to 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Var + "=" + c.Value);
        std::map<std::string, std::string> vars = {{"TESKALO_NET", "nats://127.0.0.1:4222"},
                                                   {"TESKALO_POSITION", "A"}};
        vars[c.Var] = c.Value;
        auto env = [&](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ReadNetConfig(env, "pc").Error, c.Error);
    }
}

TEST(NetConfig, EveryLogNameHasABucketOfItsOwn) {
    EXPECT_EQ(BucketName("APRIL"), "TESKALO_APRIL");
    EXPECT_EQ(BucketName("FD-1"), "TESKALO_FD-1");
    EXPECT_EQ(BucketName("FD#1"), "TESKALO_FD_231");
    EXPECT_EQ(BucketName("FD_231"), "TESKALO_FD__231");
    EXPECT_EQ(BucketName("\x81"
                         "BER"),
              "TESKALO__81BER");
    EXPECT_EQ(TalkSubject("APRIL"), "teskalo.TESKALO_APRIL.talk");
}

}  // namespace
}  // namespace teskalo
