#pragma once
// This position's part in a station of several positions that share one log:
// the link to the others, their contacts as the checks use them, and the last
// talk lines and link messages. Without TESKALO_NET there is no link and the
// rest stays empty, so every check and screen works as on a single position.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/qso_record.h"
#include "net/net_config.h"
#include "net/net_link.h"
#include "platform/nats/net_sessions.h"

namespace teskalo {

// A contact that another position logged.
struct OtherContact {
    std::string Position;
    int Band = 0;    // 1..10
    int Number = 0;  // its number in that position's band log file
    QsoRecord Record;
};

inline constexpr size_t kNetLinesKept = 40;

struct NetStationState {
    // Where the configuration comes from; a test puts its own here.
    std::function<NetConfigResult()> ReadConfig = ReadSystemNetConfig;
    NetConfig Config;  // Enabled false: no network
    // Where the link's sessions come from: the libnats module, opened only
    // when the network is enabled; LoadError says why it could not be.
    std::function<NetSessionsLoad()> LoadSessions = LoadNetSessions;
    std::string LoadError;
    std::unique_ptr<NetLink> Link;
    std::map<std::string, OtherContact> Others;  // by key POSITION.BAND.NUMBER
    std::deque<std::string> Lines;               // talk lines and link messages, oldest first
    // Waiting to be shown, once no popup covers the main screen.
    bool HeaderDue = false;
    std::string BottomLineDue;
    std::vector<std::string> BoxDue;  // the lines of a box to show at the next key
    bool OthersChanged = false;
};

}  // namespace teskalo
