/*
 * Runs nats-server as a child process on a loopback port chosen at construction, so a restart
 * keeps both port and store directory. Start waits until the port accepts connections; Stop ends
 * the server in order, Kill at once. pid_ is above zero only while there is a child to signal and
 * reap, and the other methods test it first.
 */
#include "support/nats_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/loopback.h"

extern char** environ;

namespace teskalo::test {
NatsServer::NatsServer(std::string storeDir)
    : storeDir_(std::move(storeDir)), port_(FreeLoopbackPort()) {}

bool NatsServer::Installed() {
    // The shell's exit status is 0 only when it finds the program.
    return std::system("command -v nats-server >/dev/null 2>&1") == 0;
}

bool NatsServer::Start() {
    if (pid_ > 0) return true;
    RefuseServerInFastTest("nats-server");
    const std::string port = std::to_string(port_);
    const std::string log = storeDir_ + "/server.log";
    std::vector<std::string> args = {"nats-server"};
    if (!config_.empty()) args.insert(args.end(), {"-c", config_});
    args.insert(args.end(), {"-js", "-a", "127.0.0.1", "-p", port, "-sd", storeDir_});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps the output of earlier runs in the same store directory.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Must follow the open above, as the actions run in order and this one copies descriptor 1.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int rc = posix_spawnp(&pid_, "nats-server", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        pid_ = -1;
        return false;
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (Accepts(port_)) return true;
        int status = 0;
        // The server ended before it listened. This call has reaped it, so the pid must be
        // forgotten and the wait can stop early.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running but not accepting after five seconds: end it, so that a failed Start leaves no
    // child.
    Stop();
    return false;
}

void NatsServer::Freeze() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void NatsServer::Thaw() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

// SIGKILL also ends a frozen server, so no SIGCONT is needed first.
void NatsServer::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

void NatsServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);  // a frozen server could not end
    ::kill(pid_, SIGTERM);
    int status = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // With WNOHANG a result of 0 means the child is still running; once it has ended, this call
    // reaps it.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

}  // namespace teskalo::test
