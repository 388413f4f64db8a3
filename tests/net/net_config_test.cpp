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
        // A variable that is not set gives nullptr, a set one a pointer into the case's map, which
        // outlives the call.
        auto env = [&](const char* name) -> const char* {
            auto it = c.Env.find(name);
            return it == c.Env.end() ? nullptr : it->second.c_str();
        };
        // The host name serves when no position is given: tent-2.hill.local loses its dots, and a
        // name of dots alone leaves nothing, so POSITION stands in.
        NetConfigResult r = ReadNetConfig(env, c.Host);
        EXPECT_EQ(r.Error, c.Error);
        EXPECT_EQ(r.Config.Enabled, c.Enabled);
        EXPECT_EQ(r.Config.Position, c.Position);
        EXPECT_EQ(r.Config.Replicas, c.Replicas);
    }
}

TEST(NetConfig, BadValuesAreRefused) {
    const std::string kBadUrl =
        "TESKALO_NET must be nats://HOST:PORT or tls://HOST:PORT (user:password@ or token@ "
        "before the host), several separated by commas";
    const std::string kBadTakeOver =
        "TESKALO_NET_TAKEOVER must be the 16 hex digits of a station id";
    const std::string kBadNkey =
        "TESKALO_NET_NKEY must be PUBKEY:SEEDFILE, the user's public key (U...)";
    const std::string kUser = "UDPMPQD7VU7RBYF2ZS7TJ7YW4VSSTM44IO2SAV3GFOMFH6V4FYQNRSN7";
    struct Case {
        std::string Var, Value, Error;
    } cases[] = {
        {"TESKALO_NET", "http://h:4222", kBadUrl},
        {"TESKALO_NET", "nats://h", kBadUrl},
        {"TESKALO_NET", "nats://:4222", kBadUrl},
        {"TESKALO_NET", "nats://h:0", kBadUrl},
        {"TESKALO_NET", "nats://h:65536", kBadUrl},
        {"TESKALO_NET", "nats://h:42a", kBadUrl},
        {"TESKALO_NET", "nats://a b:4222", kBadUrl},
        {"TESKALO_NET", "nats://@h:4222", kBadUrl},
        {"TESKALO_NET", "nats://u:p@h:4222,", kBadUrl},
        {"TESKALO_NET", "nats://h:4222,,tls://g:4222", kBadUrl},
        {"TESKALO_NET", "tls://u/x@h:4222", kBadUrl},
        {"TESKALO_NET_CERT", "c.pem", "TESKALO_NET_CERT and TESKALO_NET_KEY go together"},
        {"TESKALO_NET_KEY", "k.pem", "TESKALO_NET_CERT and TESKALO_NET_KEY go together"},
        {"TESKALO_NET_DOMAIN", "a.b", "TESKALO_NET_DOMAIN: 1 to 32 of A-Z a-z 0-9 - _"},
        {"TESKALO_NET_TAKEOVER", "00c0ffee1234567", kBadTakeOver},
        {"TESKALO_NET_TAKEOVER", "00c0ffee1234567g", kBadTakeOver},
        {"TESKALO_NET_NKEY", kUser, kBadNkey},
        {"TESKALO_NET_NKEY", kUser + ":", kBadNkey},
        {"TESKALO_NET_NKEY", "UDPMPQD7VU7RBYF2ZS7TJ7YW4VSSTM44IO2SAV3GFOMFH6V4FYQNRSN6:s",
         kBadNkey},
        {"TESKALO_NET_NKEY", kUser.substr(1) + ":s", kBadNkey},
        {"TESKALO_NET_NKEY", "SUAEFDFWQSFG3DT2WIW2RN6KBAE43BZWO3OFYL25CPUUS3RHHAMW4W2RZU:s",
         kBadNkey},
        {"TESKALO_NET_NKEY", "ADPMPQD7VU7RBYF2ZS7TJ7YW4VSSTM44IO2SAV3GFOMFH6V4FYQNRSN7:s",
         kBadNkey},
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

// Several servers, each with its own way in; what may be shown has no secret.
TEST(NetConfig, ServerListsWithSecretsThatAreNeverShown) {
    std::map<std::string, std::string> vars = {
        {"TESKALO_NET",
         "tls://pos-a:s3cretPW@10.0.0.5:4222, nats://T0KENxyz@10.0.0.6:4222,"
         "nats://10.0.0.7:4222"},
        {"TESKALO_NET_CREDS", "a.creds"},
        {"TESKALO_NET_CA", "ca.pem"},
        {"TESKALO_NET_CERT", "c.pem"},
        {"TESKALO_NET_KEY", "k.pem"},
        {"TESKALO_NET_DOMAIN", "hub"},
        {"TESKALO_NET_TAKEOVER", "00C0FFEE12345678"},
    };
    auto env = [&](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
    NetConfigResult r = ReadNetConfig(env, "debian");
    ASSERT_EQ(r.Error, "");
    const NetConfig& c = r.Config;
    EXPECT_EQ(c.Urls,
              (std::vector<std::string>{"tls://pos-a:s3cretPW@10.0.0.5:4222",
                                        "nats://T0KENxyz@10.0.0.6:4222", "nats://10.0.0.7:4222"}));
    EXPECT_EQ(c.ShownServers(),
              "tls://pos-a:***@10.0.0.5:4222,nats://***@10.0.0.6:4222,nats://10.0.0.7:4222");
    EXPECT_EQ(c.Masked("bad pos-a:s3cretPW and s3cretPW and T0KENxyz"), "bad *** and *** and ***");
    EXPECT_EQ(c.CredsFile, "a.creds");
    EXPECT_EQ(c.CaFile, "ca.pem");
    EXPECT_EQ(c.CertFile, "c.pem");
    EXPECT_EQ(c.KeyFile, "k.pem");
    EXPECT_EQ(c.Domain, "hub");
    EXPECT_EQ(c.TakeOver, 0x00c0ffee12345678u);
    EXPECT_TRUE(c.PositionFromHost);
}

TEST(NetConfig, AnNkeyUserIsItsPublicKeyAndASeedFileNotWithCredentials) {
    const std::string kUser = "UDPMPQD7VU7RBYF2ZS7TJ7YW4VSSTM44IO2SAV3GFOMFH6V4FYQNRSN7";
    std::map<std::string, std::string> vars = {{"TESKALO_NET", "nats://10.0.0.5:4222"},
                                               {"TESKALO_NET_NKEY", kUser + ":/etc/a:b.nk"}};
    auto env = [&](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
    NetConfigResult r = ReadNetConfig(env, "pc");
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Config.NkeyPublic, kUser);
    EXPECT_EQ(r.Config.NkeySeedFile, "/etc/a:b.nk");
    vars["TESKALO_NET_CREDS"] = "a.creds";
    EXPECT_EQ(ReadNetConfig(env, "pc").Error,
              "TESKALO_NET_CREDS and TESKALO_NET_NKEY: one or the other");
}

TEST(NetConfig, TheDefaultPositionCarriesAPartOfTheStationId) {
    EXPECT_EQ(DefaultPosition("debian", 0x3f2a00c0ffee1234), "debian-3f2a");
    EXPECT_EQ(DefaultPosition(std::string(32, 'h'), 0x0001000000000000),
              std::string(27, 'h') + "-0001");
}

TEST(NetConfig, EveryLogNameHasABucketOfItsOwn) {
    EXPECT_EQ(BucketName("APRIL"), "TESKALO_APRIL");
    EXPECT_EQ(BucketName("FD-1"), "TESKALO_FD-1");
    // The character # is written as _ and its hex code 23, which turns FD#1 into FD_231. An
    // underscore is therefore doubled, or the log really named FD_231 would share that bucket.
    EXPECT_EQ(BucketName("FD#1"), "TESKALO_FD_231");
    EXPECT_EQ(BucketName("FD_231"), "TESKALO_FD__231");
    // The literal is split because B and E are hex digits and would otherwise be read as part of
    // the \x81 escape.
    EXPECT_EQ(BucketName("\x81"
                         "BER"),
              "TESKALO__81BER");
    EXPECT_EQ(TalkSubject("APRIL"), "teskalo.TESKALO_APRIL.talk");
}

}  // namespace
}  // namespace teskalo
