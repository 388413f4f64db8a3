/*
 * Runs a daemon as a child process, steers it with signals, and talks to it through a client
 * started by the shell. The port is chosen at construction and kept, so a daemon started again
 * after Kill has the same address. Start returns only when the port accepts connections and the
 * client has brought back some output. If either wait runs out it throws with pid_ still set, so
 * Kill can end the child.
 */
#include "support/hamlib_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/loopback.h"

extern char** environ;

namespace teskalo::test {
namespace {

// A free port, or a failed test setup.
int FreePort() {
    const int port = FreeLoopbackPort();
    if (port < 0) throw std::runtime_error("no free port");
    return port;
}

}  // namespace

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH is treated as empty, since a stream cannot be built from a null pointer.
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

HamlibPeer::HamlibPeer(std::string daemon, std::string client)
    : daemon_(std::move(daemon)), client_(std::move(client)), port_(FreePort()) {}

HamlibPeer::HamlibPeer(std::string daemon, std::string client, std::vector<std::string> extra)
    : daemon_(std::move(daemon)),
      client_(std::move(client)),
      extra_(std::move(extra)),
      port_(FreePort()) {}

void HamlibPeer::Start() {
    // Checked before the spawn, so a refusal leaves no child behind.
    RefuseServerInFastTest(daemon_.c_str());
    std::string port = std::to_string(port_);
    std::vector<std::string> args{daemon_, "-m", "1", "-T", "127.0.0.1", "-t", port};
    args.insert(args.end(), extra_.begin(), extra_.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // null ends the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Output and errors of the daemon are discarded, which keeps them out of the test's own
    // output.
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid_, daemon_.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) throw std::runtime_error("cannot start " + daemon_);
    if (!WaitUntil([this] { return Accepts(port_); }, std::chrono::seconds(5)))
        throw std::runtime_error(daemon_ + " does not listen on " + port);
    // On a loaded machine a daemon that listens may still be slower than the
    // links' answer timeout with its first answers: a test would see a
    // failure before the one it makes.
    if (!WaitUntil([this] { return !Client("_").empty(); }, std::chrono::seconds(5)))
        throw std::runtime_error(daemon_ + " does not answer on " + port);
}

void HamlibPeer::Kill() {
    // To kill(), a pid of 0 or -1 means a whole group of processes, so neither may get through.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Makes a second Kill, such as the destructor's, do nothing.
    pid_ = -1;
}

void HamlibPeer::Pause() {
    ::kill(pid_, SIGSTOP);
}

void HamlibPeer::Resume() {
    ::kill(pid_, SIGCONT);
}

// The shell splits args at blanks, so "F 432200000" reaches the client as two arguments. Error
// output and exit status are dropped: a client that fails without printing to standard output
// gives an empty string.
std::string HamlibPeer::Client(const std::string& args) const {
    std::string command = client_ + " -m 2 -r " + Address() + " " + args + " 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) throw std::runtime_error("cannot run " + client_);
    std::string text;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    ::pclose(out);
    return text;
}

}  // namespace teskalo::test
