#pragma once
// The program's own shared modules: the code that needs a large library
// (hamlib, libnats with OpenSSL) is built into a module of its own and opened
// only when the operator asks for what it does, so that a run without a rig
// and without a network neither loads those libraries nor pays for them.
//
// A module is looked for beside the running binary (/proc/self/exe), then in
// the build directory it was built in. It is opened RTLD_NOW | RTLD_LOCAL (a
// missing library or symbol is found at once, and nothing of the module
// leaks into the program's namespace) and never closed: its libraries keep
// threads and exit handlers that must not lose their code.

#include <string>
#include <vector>

namespace teskalo {

struct ModuleEntry {
    void* Address = nullptr;  // the entry point; null on failure
    std::string Error;        // why not, one line (the dynamic loader's text)
};

// The directories looked in, in order: the binary's own, then the build's.
std::vector<std::string> ModuleDirectories();

// Opens the module `file` from the first of `dirs` that holds it and returns
// its symbol `entry`. The first file found is the one used: one that cannot be
// opened (a library it needs is missing) gives the loader's reason, e.g.
// "libhamlib.so.4: cannot open shared object file: No such file or directory".
ModuleEntry OpenModule(const std::string& file, const char* entry,
                       const std::vector<std::string>& dirs = ModuleDirectories());

}  // namespace teskalo
