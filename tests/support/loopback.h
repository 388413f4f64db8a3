#pragma once
// The loopback address of the servers the tests start themselves.

#include <netinet/in.h>

namespace teskalo::test {

sockaddr_in Loopback(int port);
// A port on 127.0.0.1 the system has just handed out, free again once its
// socket is closed; -1 when none could be had.
int FreeLoopbackPort();
// True when something accepts connections on 127.0.0.1:port.
bool Accepts(int port);
// Throws when the test runs under ctest's `fast` label: a test that starts
// `program` belongs in the daemon list of CMakeLists.txt, off the inner loop.
void RefuseServerInFastTest(const char* program);

}  // namespace teskalo::test
