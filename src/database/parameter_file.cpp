#include "database/parameter_file.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/files/runtime_error.h"

namespace teskalo {

namespace {

constexpr size_t kTextCapacity = 35;
constexpr size_t kLineCount = 21;
constexpr uint8_t kDefaultCwSpeed = 32;

std::string Cut(std::string_view text) {
    return std::string(text.substr(0, kTextCapacity));
}

std::string FlagText(bool on) {
    return on ? "TRUE" : "FALSE";
}

// Only a line whose first six characters are exactly "FALSE" is false, so a
// damaged or hand-edited flag line leaves the feature on.
bool ReadFlag(const std::string& line) {
    return line.substr(0, 6) != "FALSE";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The first blank-delimited word as an unsigned 32-bit decimal number; an
// optional "+" is allowed. Empty when the word is missing, holds anything but
// digits (a "-" too, since none of these values can be negative) or exceeds 32 bits.
std::optional<uint32_t> FirstNumber(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i < line.size() && line[i] == '+') ++i;
    const size_t digitsStart = i;
    uint64_t value = 0;
    for (; i < line.size() && !IsBlank(line[i]); ++i) {
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(line[i] - '0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    if (i == digitsStart) return std::nullopt;
    return static_cast<uint32_t>(value);
}

struct ParameterValues {
    StationParams Station;
    uint32_t WorkedTime = 0;
};

class LineReader {
  public:
    LineReader(std::vector<std::string> lines, std::string fileName)
        : lines_(std::move(lines)), fileName_(std::move(fileName)) {
        // A short file reads as if its missing lines were empty.
        if (lines_.size() < kLineCount) lines_.resize(kLineCount);
    }
    // Line n, one-based.
    const std::string& Line(size_t n) const { return lines_[n - 1]; }
    std::string Text(size_t n) const { return Cut(Line(n)); }
    uint32_t Number(size_t n) const {
        std::optional<uint32_t> value = FirstNumber(Line(n));
        if (!value)
            throw RuntimeError(kErrorBadNumber, "read", fileName_, "Invalid numeric format");
        return *value;
    }

  private:
    std::vector<std::string> lines_;
    std::string fileName_;
};

ParameterValues ParseLines(const LineReader& in, const StationParams& current) {
    ParameterValues v;
    v.Station = current;
    StationParams& s = v.Station;
    s.OwnCall = in.Text(1);
    s.OwnLocator = in.Text(2);
    s.OperatorText = in.Text(3);
    s.HomeAddress = in.Text(4);
    s.PortableAddress = in.Text(5);
    s.KeyPortRegister = static_cast<uint16_t>(in.Number(6));
    for (size_t i = 0; i < s.FKeyMessages.size(); ++i) s.FKeyMessages[i] = in.Text(7 + i);
    s.CwSpeed = static_cast<uint8_t>(in.Number(17));
    // A speed of 0 would divide by zero in the keyer's timing.
    if (s.CwSpeed == 0) s.CwSpeed = kDefaultCwSpeed;
    v.WorkedTime = in.Number(18);
    s.CwAcceleration = static_cast<uint8_t>(in.Number(19));
    s.DbaseOn = ReadFlag(in.Line(20));
    s.ChkOn = ReadFlag(in.Line(21));
    return v;
}

std::vector<std::string> LinesFor(const StationParams& s, uint32_t workedTime) {
    std::vector<std::string> lines = {Cut(s.OwnCall),         Cut(s.OwnLocator),
                                      Cut(s.OperatorText),    Cut(s.HomeAddress),
                                      Cut(s.PortableAddress), std::to_string(s.KeyPortRegister)};
    for (const std::string& message : s.FKeyMessages) lines.push_back(Cut(message));
    lines.push_back(std::to_string(s.CwSpeed));
    lines.push_back(std::to_string(workedTime));
    lines.push_back(std::to_string(s.CwAcceleration));
    lines.push_back(FlagText(s.DbaseOn));
    lines.push_back(FlagText(s.ChkOn));
    return lines;
}

}  // namespace

std::vector<std::string> ParameterFileLines(const Context& ctx) {
    // Written at quit after the ticks have stopped, so the worked time is still.
    return LinesFor(ctx.Station, ctx.Keyer.ActiveWorkedTime);
}

bool ReadParameterFile(Context& ctx) {
    const std::string& name = ctx.Log.ParFileName;
    // Everything is parsed before anything is taken over, so a damaged file
    // leaves the settings as they were.
    LineReader in(ctx.Disk.ReadLines(name), Files::DiskName(name));
    ParameterValues v = ParseLines(in, ctx.Station);
    ctx.Station = v.Station;
    {
        TickGuard guard(ctx.TickMutex);
        ctx.Keyer.ActiveWorkedTime = v.WorkedTime;
    }
    // A locator damaged in the file must not produce a made-up position; the
    // distances then count from 0, 0 as before any locator was known.
    if (IsBadLocator(ctx.Station.OwnLocator, EmptyLocatorMark)) return false;
    LocatorToPosition(ctx.Station.OwnLocator, ctx.OwnPosition);
    return true;
}

void WriteParameterFile(Context& ctx) {
    ctx.Disk.WriteWhole(ctx.Log.ParFileName, Files::JoinLines(ParameterFileLines(ctx)));
}

void SetDefaultMessages(StationParams& station) {
    const std::string& call = station.OwnCall;
    station.FKeyMessages = {Cut("CQ TEST  " + call + "  " + call),
                            "",
                            Cut("TU  " + call),
                            Cut(call),
                            "",
                            Cut("QRZ ? " + call),
                            "RST?",
                            "?",
                            "SRI QSO B4 ",
                            Cut(station.OwnLocator)};
}

}  // namespace teskalo
