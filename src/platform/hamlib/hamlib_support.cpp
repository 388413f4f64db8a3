/*
 * Silences hamlib, asks a network daemon whether it answers, and words hamlib's error codes. The
 * probe works on a plain socket without a hamlib call, so RigLink runs it before taking the gate.
 * Silent makes that link wait and retry; the other two results let it go on to rig_open.
 */
#include "platform/hamlib/hamlib_support.h"

#include <hamlib/rig.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace teskalo {
namespace {

int Silent(enum rig_debug_level_e, rig_ptr_t, const char*, va_list) {
    return 0;
}

}  // namespace

HamlibGate::HamlibGate() {
    rig_set_debug(RIG_DEBUG_NONE);
    // The level alone is not enough: some messages of rig_open are written
    // whatever it is, but all of them go through the callback.
    rig_set_debug_callback(Silent, nullptr);
}

DaemonProbe ProbeDaemon(const std::string& hostPort, const char* command, int timeoutMs) {
    // The last colon splits: "localhost:4532" gives "localhost" and "4532", while ":4532" and
    // "localhost:" are Unreachable.
    const size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == hostPort.size())
        return DaemonProbe::Unreachable;
    const std::string host = hostPort.substr(0, colon), port = hostPort.substr(colon + 1);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return DaemonProbe::Unreachable;
    // One deadline covers connect and answer: of 500 ms, a connect that took 200 leaves about 300
    // for the reply.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Clamped at 0 because poll takes a negative timeout as "wait forever".
        return static_cast<int>(std::max<int64_t>(ms.count(), 0));
    };
    DaemonProbe result = DaemonProbe::Unreachable;
    const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        pollfd p{fd, POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof err;
        const bool connecting =
            connect(fd, found->ai_addr, found->ai_addrlen) == 0 || errno == EINPROGRESS;
        const int ready = connecting ? poll(&p, 1, left()) : -1;
        if (ready == 0) result = DaemonProbe::Silent;  // a connect still pending
        // A refused connect also ends the poll, so SO_ERROR must tell it from a made one.
        const bool connected =
            ready == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        const size_t n = std::strlen(command);
        if (connected && send(fd, command, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n)) {
            p = {fd, POLLIN, 0};
            char byte;
            // A peer that closes without sending a byte makes recv return 0, which counts as
            // Silent.
            const bool answered = poll(&p, 1, left()) == 1 && recv(fd, &byte, 1, 0) == 1;
            result = answered ? DaemonProbe::Answers : DaemonProbe::Silent;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return result;
}

std::string HamlibErrorText(int code) {
    // Either sign works: 5 and -5 both become -5.
    std::string text = rigerror2(-std::abs(code));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace teskalo
