#pragma once
// Small services the rig and rotator links share around libhamlib.

#include <mutex>
#include <string>

namespace teskalo {

// The program's one way into hamlib. Hamlib keeps its diagnostics in
// process-wide buffers without a lock (every call writes them, whatever the
// debug level), so the rig and rotator threads never call it at the same
// time: each holds the gate they share for every hamlib call. A call waits
// out its device's answer timeout inside the library, so a link to a daemon
// asks the daemon first without the gate (DaemonAnswers) and opens through
// hamlib only once it answers: a daemon that does not answer never keeps the
// other link from hamlib. Making the gate also silences hamlib, whose diagnostics would go to
// stderr, the terminal the program draws on. One per program, in the context.
class HamlibGate {
  public:
    HamlibGate();
    HamlibGate(const HamlibGate&) = delete;
    HamlibGate& operator=(const HamlibGate&) = delete;

    std::mutex Mutex;
};

// For a network model (a daemon at "host:port"): connects on its own socket,
// sends `command` (one line of the daemon's protocol that changes nothing)
// and waits up to `timeoutMs` for the first byte of an answer. Silent only
// when the daemon took the connection, or kept it pending, and gave no answer
// in time; a refused connection or a name not found is Unreachable (hamlib
// then fails at once and tells why). Never touches hamlib.
enum class DaemonProbe { Answers, Silent, Unreachable };
DaemonProbe ProbeDaemon(const std::string& hostPort, const char* command, int timeoutMs);

// hamlib's network models (rigctld, rotctld) and their default address.
inline constexpr int kNetworkModel = 2;
inline constexpr char kRigDaemonDefault[] = "localhost:4532";
inline constexpr char kRotatorDaemonDefault[] = "localhost:4533";

// The text of a hamlib error code (negative or positive), one line.
std::string HamlibErrorText(int code);

}  // namespace teskalo
