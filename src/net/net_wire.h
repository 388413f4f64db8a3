#pragma once
// What positions exchange over the network, as text.
//
// Key of a contact in the bucket: POSITION.BAND.NUMBER, for example "MW.5.12":
// the position that logged it (the only one that ever writes the key), the
// band index 1..10 and the contact's number 1..9999 in its band log file,
// both in plain decimal without leading zeros.
//
// Value: named fields separated by ';', each NAME=TEXT, in any order:
//   v=1;id=<16 hex>;t=<unix seconds>;rec=<112 hex>;rcvd=<text>;freq=<Hz>
//   v     format version, 1; any other is refused
//   id    random id of the station that wrote it (tells two stations that use
//         the same position name apart)
//   t     when the position stored the contact, seconds since 1970 UTC
//   rec   the band log record (kQsoRecordSize bytes), lower- or upper-case hex
//   rcvd  the received number, percent-escaped, printable ASCII, <= 16
//   freq  frequency in Hz, 0 when not known
// Every one of these fields must be there exactly once; fields of other names
// are ignored, so that a later version can add some.
//
// Talk line (a plain subject, not kept): v=1;from=<position>;id=<16 hex>;text=<text>
// with the text percent-escaped, at most kTalkTextMax bytes.
//
// Percent-escaping writes every byte outside '!'..'~', and '%', ';' and '=',
// as %XX, so a value holds no blank and no separator of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/band_log_shape.h"

namespace teskalo {

// The band log record as it is in the file.
using NetRecord = std::array<uint8_t, kQsoRecordSize>;

inline constexpr size_t kPositionNameMax = 32;
inline constexpr size_t kRcvdMax = 16;
inline constexpr size_t kTalkTextMax = 60;
inline constexpr int kNetNumberMax = 9999;

// A position name: 1..32 of A-Z a-z 0-9 - _.
bool IsPositionName(std::string_view name);

struct NetKey {
    std::string Position;
    int Band = 0;
    int Number = 0;
};
std::string FormatNetKey(const NetKey& key);
std::optional<NetKey> ParseNetKey(std::string_view key);

// What a position holds of one contact besides its record.
struct NetExtras {
    std::string Rcvd;
    uint64_t FreqHz = 0;
};

struct NetValue {
    uint64_t Id = 0;
    int64_t StoredAt = 0;
    NetRecord Record{};
    NetExtras Extras;
};
std::string FormatNetValue(const NetValue& value);
// Empty when the value parsed into `out`, else what is wrong with it.
std::string ParseNetValue(std::string_view text, NetValue& out);

// A contact of another position, as the checks use it.
struct NetContact {
    NetKey Key;
    NetValue Value;
};
// Empty when key and value both parsed into `out`, else what is wrong, ready
// to follow the (escaped) key in a message.
std::string DecodeNetContact(std::string_view key, std::string_view value, NetContact& out);

struct NetTalk {
    std::string From;
    uint64_t Id = 0;
    std::string Text;  // bytes 32..255 only; a control byte arrives as '?'
};
std::string FormatNetTalk(const NetTalk& talk);
std::string ParseNetTalk(std::string_view text, NetTalk& out);

// One "KEY VALUE" line of the outbox and cache files.
struct NetEntry {
    std::string Key, Value;
};
std::string FormatEntryLine(std::string_view key, std::string_view value);
bool ParseEntryLine(std::string_view line, std::string& key, std::string& value);

std::string HexId(uint64_t id);
// Text from the network made safe to show: printable ASCII kept, every other
// byte as \xNN, cut to `max` characters with "..." when longer.
std::string EscapeForDisplay(std::string_view text, size_t max);

}  // namespace teskalo
