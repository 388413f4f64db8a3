// teskalo-netbench [COUNT]: two positions of one log on a nats-server of its
// own (loopback, a free port, a temporary store). Position A stores COUNT
// contacts as fast as it can (the outbox append and fsync included) and
// position B takes them in; then A stores COUNT more one at a time and B
// waits for each, which gives the delay from completion at A to the contact
// known at B. Default COUNT 1000. With --tls the server takes TLS only, with
// a CA and a certificate made here with openssl, and the positions trust that CA.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/net_link.h"
#include "support/nats_server.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Owns a fresh temporary directory for its lifetime, so whatever is declared after it in the same
// scope or struct is destroyed before the directory goes.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string.
        std::string templ =
            (std::filesystem::temp_directory_path() / "teskalo-netbench-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        path_ = templ;
    }
    ~TempDir() {
        // The error_code overload reports a failure instead of throwing, which a destructor must
        // not do; a failed removal is ignored.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// One end of the link with its own directory. Member order matters: Disk is built from Dir's path
// and Link from Disk, and destruction runs backwards, so the link ends before its files are
// removed.
struct Position {
    Position(const std::string& name, const std::string& url, const std::string& ca)
        : Disk(Dir.Path()) {
        teskalo::NetLinkSettings s;
        s.Net.Enabled = true;
        s.Net.Url = url;
        s.Net.Urls = {url};
        s.Net.CaFile = ca;
        s.Net.Position = name;
        s.LogName = "BENCH";
        const teskalo::NetSessionsLoad load = teskalo::LoadNetSessions();
        if (!load.Sessions) throw std::runtime_error(load.Error);
        s.Sessions = load.Sessions;
        Link = std::make_unique<teskalo::NetLink>(Disk, s);
    }
    TempDir Dir;
    teskalo::Files Disk;
    std::unique_ptr<teskalo::NetLink> Link;
};

// Packs the number as length-prefixed decimal text: 144 gives the byte 3, then '1', '4', '4'. The
// value initialisation leaves the rest zero.
teskalo::NetRecord Record(int number) {
    teskalo::NetRecord r{};
    std::string n = std::to_string(number);
    r[0] = static_cast<uint8_t>(n.size());
    std::copy(n.begin(), n.end(), r.begin() + 1);
    return r;
}

// Drives the link of `p` alone until `done` holds. The condition is tested after each Poll and
// before the deadline, so success in the last round still counts and even a zero limit polls once.
template <typename Done>
bool PollUntil(Position& p, std::chrono::milliseconds limit, Done done) {
    auto until = Clock::now() + limit;
    for (;;) {
        p.Link->Poll();
        if (done()) return true;
        if (Clock::now() >= until) return false;
        // This pause sets the resolution of the measured delays: an arrival can go unnoticed for
        // at least 100 microseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// Picks the nearest rank from a sorted copy, leaving the caller's order alone. For 1000 values and
// p = 0.99, 0.99 * 999 + 0.5 = 989.51 gives index 989. `v` must not be empty, as size() - 1 would
// wrap; Run's count of at least 1 ensures that.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

// A CA and a server certificate for 127.0.0.1 in `dir`, and the server's
// configuration that takes TLS only; false when openssl failed.
bool MakeTls(const std::string& dir) {
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The subshell keeps the cd local and lets one redirection catch the output of every step; the
    // && chain stops at the first failure and passes its status on.
    const std::string make =
        "(cd " + dir + " && openssl req -x509" + ec +
        " -keyout ca-key.pem -out ca.pem -days 2 -subj /CN=bench-ca && openssl req" + ec +
        " -keyout server-key.pem -out server.csr -subj /CN=127.0.0.1 && "
        "printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf && openssl x509 -req -in server.csr "
        "-CA ca.pem -CAkey ca-key.pem -CAcreateserial -out server.pem -days 2 -extfile ext.cnf) "
        ">" +
        dir + "/openssl.log 2>&1";
    if (std::system(make.c_str()) != 0) return false;
    FILE* f = std::fopen((dir + "/server.conf").c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "tls {\n  cert_file: \"%s/server.pem\"\n  key_file: \"%s/server-key.pem\"\n}\n",
                 dir.c_str(), dir.c_str());
    // Buffered text may reach the disk only at fclose, so its result decides whether the
    // configuration was written.
    return std::fclose(f) == 0;
}

int Run(int count, bool tls) {
    // Declared before the server and the positions, so both directories outlive them.
    TempDir store, certs;
    teskalo::test::NatsServer server(store.Path());
    std::string url = server.Url(), ca;
    if (tls) {
        if (!MakeTls(certs.Path())) {
            std::fprintf(stderr, "teskalo-netbench: openssl could not make the certificates\n");
            return 1;
        }
        server.UseConfig(certs.Path() + "/server.conf");
        // The host has to be the address named in the certificate's subjectAltName, or
        // verification of the server would fail.
        url = "tls://127.0.0.1:" + std::to_string(server.Port());
        ca = certs.Path() + "/ca.pem";
    }
    if (!server.Start()) {
        std::fprintf(stderr, "teskalo-netbench: cannot start nats-server\n");
        return 1;
    }
    Position a("A", url, ca), b("B", url, ca);
    if (!PollUntil(a, std::chrono::seconds(5), [&] { return a.Link->State().Up; }) ||
        !PollUntil(b, std::chrono::seconds(5), [&] { return b.Link->State().Up; })) {
        std::fprintf(stderr, "teskalo-netbench: the links did not come up\n");
        return 1;
    }

    // Throughput: a burst on band 2.
    auto t0 = Clock::now();
    for (int n = 1; n <= count; ++n) a.Link->Publish(2, n, Record(n), {"001", 144300000});
    auto stored = Clock::now();
    // An empty outbox is taken as confirmation of the whole burst. B is first polled for contacts
    // after this wait, so its time can't be earlier than A's.
    bool sent = PollUntil(a, std::chrono::seconds(60), [&] { return a.Link->State().Outbox == 0; });
    auto confirmed = Clock::now();
    bool seen = PollUntil(b, std::chrono::seconds(60), [&] {
        // Exact equality works because only the burst has been published so far; the band 3
        // contacts follow later.
        return b.Link->OtherContacts().size() == static_cast<size_t>(count);
    });
    auto received = Clock::now();
    if (!sent || !seen) {
        std::fprintf(stderr, "teskalo-netbench: the burst did not arrive\n");
        return 1;
    }

    // Delay: one contact at a time on band 3.
    std::vector<double> delays, appends;
    for (int n = 1; n <= count; ++n) {
        // Position, band and number form the key, such as A.3.17, so reusing the numbers of the
        // burst on another band causes no clash.
        const std::string key = "A.3." + std::to_string(n);
        auto start = Clock::now();
        a.Link->Publish(3, n, Record(n), {"001", 432200000});
        appends.push_back(Seconds(Clock::now() - start) * 1000.0);
        if (!PollUntil(b, std::chrono::seconds(10),
                       [&] { return b.Link->OtherContacts().count(key) > 0; })) {
            std::fprintf(stderr, "teskalo-netbench: %s did not arrive\n", key.c_str());
            return 1;
        }
        delays.push_back(Seconds(Clock::now() - start) * 1000.0);
    }

    std::printf("burst of %d contacts%s:\n", count, tls ? " over TLS" : "");
    std::printf("  stored at A (outbox append + fsync): %8.0f contacts/s\n",
                count / Seconds(stored - t0));
    std::printf("  confirmed by the server:            %8.0f contacts/s\n",
                count / Seconds(confirmed - t0));
    std::printf("  known at B:                         %8.0f contacts/s\n",
                count / Seconds(received - t0));
    std::printf("completion at A -> known at B, %d contacts one at a time:\n", count);
    std::printf("  median %.2f ms, p99 %.2f ms, max %.2f ms\n", Percentile(delays, 0.5),
                Percentile(delays, 0.99), *std::max_element(delays.begin(), delays.end()));
    std::printf("  of which the outbox append + fsync at A: median %.2f ms, p99 %.2f ms\n",
                Percentile(appends, 0.5), Percentile(appends, 0.99));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    const bool tls = argc > arg && std::string(argv[arg]) == "--tls";
    if (tls) ++arg;
    // atoi yields 0 for text without a leading number, which the range check below turns into the
    // usage message.
    int count = argc > arg ? std::atoi(argv[arg]) : 1000;
    if (argc > arg + 1 || count < 1 || count > teskalo::kNetNumberMax) {
        std::fprintf(stderr, "usage: teskalo-netbench [--tls] [COUNT 1..%d]\n",
                     teskalo::kNetNumberMax);
        return 64;
    }
    return Run(count, tls);
}
