#pragma once
// The Logbook's life: allocation, the band log files (load, store one contact,
// rewrite at quit), band and mode changes and the preset of the entry row.

#include <string>

#include "model/context.h"

namespace teskalo {

// LogName + "." + FileExt of the band ("APRIL.50 " for 50 MHz; the disk drops the blank).
std::string BandLogFileName(const std::string& logName, int band);

void AllocateLogbook(Context& ctx);
void ResetBandState(Context& ctx);
void LoadBandLog(Context& ctx);
void StoreQso(Context& ctx, int n);
void SaveBandLog(Context& ctx);
enum class BandSelected { SameFile, NewFile };
// The microwave bands share one file: a step between them keeps the log.
BandSelected SelectBand(Context& ctx, int band);
// Reads the band's log file (made empty when missing) into a fresh log.
void SwitchBandFile(Context& ctx, int band);
// direction -1 for Alt-F1, +1 for Alt-F2. True when the mode of the entry row
// changed (the statistics panel follows it); an earlier contact changes alone.
bool ChangeMode(Context& ctx, int direction);
// The mode chosen by name (1..4 as in the ModeTable): the steps of Alt-F2 that
// lead to it from the current row's mode; none when it is that mode already.
// True as ChangeMode.
bool SelectMode(Context& ctx, int mode);
void PrepareEntryRow(Context& ctx);
// The serial the entry row's contact is sent (%3): its position in the file,
// or under per-band serials its number on the band of its label.
int EntrySerial(const Context& ctx);
// True when the entry row lies beyond LogCapacity: no further contact can be stored.
bool LogIsFull(const Context& ctx);
// What the operator is told when the log is full or the file holds more; empty otherwise.
std::string LogCapacityText(const Context& ctx);

}  // namespace teskalo
