#pragma once
// Real hamlib daemons for the link tests: rigctld or rotctld with hamlib's
// dummy device, listening on 127.0.0.1 on a free port, started and stopped by
// the test itself (by pid, never by name), and hamlib's own command-line
// clients to move or read them from outside.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace teskalo::test {

// True when `program` is found on PATH.
bool OnPath(const std::string& program);

// Polls `done` every 10 ms until it holds or `limit` has passed.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

class HamlibPeer {
  public:
    // `daemon` is "rigctld" or "rotctld"; `client` the matching "rigctl" / "rotctl".
    HamlibPeer(std::string daemon, std::string client);
    // The same with more arguments for the daemon, e.g. {"-C", "min_az=-180,max_az=180"}.
    HamlibPeer(std::string daemon, std::string client, std::vector<std::string> extra);
    ~HamlibPeer() { Kill(); }
    HamlibPeer(const HamlibPeer&) = delete;
    HamlibPeer& operator=(const HamlibPeer&) = delete;

    // Starts the daemon (again on the same port) and waits until it accepts.
    void Start();
    // SIGKILL and reap; nothing when not running.
    void Kill();
    // SIGSTOP / SIGCONT: a daemon that stops answering without closing.
    void Pause();
    void Resume();

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Runs the client against the daemon with `args` (e.g. "F 432200000");
    // its standard output.
    std::string Client(const std::string& args) const;

  private:
    std::string daemon_, client_;
    std::vector<std::string> extra_;
    int port_;
    pid_t pid_ = -1;
};

}  // namespace teskalo::test
