/*
 * Tries a list of directories in order, loads the first module file present and looks up one
 * symbol in it. Loader failures come back as text in the result, and the handle stays here, so a
 * caller cannot unload the module.
 */
#include "platform/plugins/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace teskalo {
namespace {

std::string OwnDirectory() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    // readlink writes no terminating zero, so the length comes from n.
    std::string p(path, static_cast<size_t>(n));
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? "" : p.substr(0, slash);
}

// dlerror clears its message when read, so it is called once and the text copied.
std::string LoaderError(const std::string& fallback) {
    const char* e = dlerror();
    return e ? e : fallback;
}

}  // namespace

std::vector<std::string> ModuleDirectories() {
    std::vector<std::string> dirs;
    if (std::string own = OwnDirectory(); !own.empty()) dirs.push_back(own);
#ifdef TESKALO_MODULE_DIR
    if (dirs.empty() || dirs.front() != TESKALO_MODULE_DIR) dirs.push_back(TESKALO_MODULE_DIR);
#endif
    return dirs;
}

ModuleEntry OpenModule(const std::string& file, const char* entry,
                       const std::vector<std::string>& dirs) {
    ModuleEntry found;
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/" + file;
        if (access(path.c_str(), F_OK) != 0) continue;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            found.Error = LoaderError(path + ": cannot be opened");
            return found;
        }
        // Drops any stale message, so that the text read below belongs to dlsym.
        dlerror();
        found.Address = dlsym(handle, entry);
        if (!found.Address) found.Error = LoaderError(path + ": no " + entry);
        return found;
    }
    found.Error = file + " not found";
    // Directories /a and /b give "x.so not found in /a, /b"; an empty list adds nothing.
    for (size_t i = 0; i < dirs.size(); ++i) found.Error += (i ? ", " : " in ") + dirs[i];
    return found;
}

}  // namespace teskalo
