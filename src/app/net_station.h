#pragma once
// The link between the positions of one log as the program uses it: the
// settings read at start-up, the link opened once the main screen is up, what
// arrived taken in whenever the program waits for a key, every stored contact
// published, the link closed at quit. Without TESKALO_NET none of it does
// anything and nothing is drawn.

#include <string>

#include "model/context.h"

namespace teskalo {

// Reads TESKALO_NET and TESKALO_POSITION; throws std::runtime_error with the
// reason when they are set but not usable, so the program does not start.
void ReadNetSettings(Context& ctx);
// With a network set: opens the link (the cache's contacts are known at once)
// and shows its state in the header. Throws RuntimeError when the outbox or
// the cache cannot be read. When the libnats module cannot be loaded no link
// starts and ctx.Net.LoadError says why.
void OpenNetLink(Context& ctx);
// Stops the link; the cache is written. Nothing happens without a link.
void CloseNetLink(Context& ctx);
bool NetLinkSet(const Context& ctx);
// Why there is no link, for the commands that need one.
std::string NoNetworkText(const Context& ctx);

// After StoreQso(n): the contact, new or revised, goes to the outbox (on disk
// when this returns) for the link to send. Its band is the one its label names.
// An outbox that cannot be written is told on the bottom line and kept as
// unsaved (ctx.Unsaved.Outbox): the contact waits in memory for the retry.
void PublishContact(Context& ctx, int n);
// The retry: writes what the outbox kept back. Throws RuntimeError; nothing
// without a link.
void FlushNetOutbox(Context& ctx);

// Takes what arrived (never waits): the others' contacts into ctx.Net.Others,
// talk lines and messages into ctx.Net.Lines, to be shown by ServeNetLink.
// True when there is something to show; a file the link could not write is
// one of its messages. The idle hook of the entry row's key waits calls it.
bool PollNetLink(Context& ctx);
// Shows what is due: the link's state in the header ("NET UP" or "NET DOWN",
// "OUT n" above it while n contacts wait), the last talk line or message on
// the bottom line; nothing while a popup is open. True when the others'
// contacts changed since the last time, so that a list of them is redrawn.
bool ServeNetLink(Context& ctx);

// Keeps a talk line or message for the NET popup and shows it on the bottom line.
void NoteNetLine(Context& ctx, const std::string& line);

}  // namespace teskalo
