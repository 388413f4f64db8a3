#pragma once
// A nats-server with JetStream of the test's own: 127.0.0.1, a free port and
// a store directory given by the test, started and stopped by its pid. It can
// be stopped and started again on the same port and store.

#include <sys/types.h>

#include <string>

#include "support/loopback.h"

namespace teskalo::test {

class NatsServer {
  public:
    explicit NatsServer(std::string storeDir);
    ~NatsServer() { Stop(); }
    NatsServer(const NatsServer&) = delete;
    NatsServer& operator=(const NatsServer&) = delete;

    // True when a nats-server program is on the PATH.
    static bool Installed();
    // Starts it and waits (up to 5 s) until it accepts connections.
    bool Start();
    // SIGTERM to our pid, then waits for it to end.
    void Stop();
    // SIGKILL: the server ends at once, as when its machine goes.
    void Kill();
    // SIGSTOP / SIGCONT: the server keeps its connections but answers nothing,
    // as behind a network that went away.
    void Freeze();
    void Thaw();
    // A configuration file the server reads (-c); its own settings go first,
    // the port, address and store of this helper override them.
    void UseConfig(std::string file) { config_ = std::move(file); }
    int Port() const { return port_; }
    std::string Url() const { return "nats://127.0.0.1:" + std::to_string(port_); }

  private:
    std::string storeDir_, config_;
    int port_;
    pid_t pid_ = -1;
};

}  // namespace teskalo::test
