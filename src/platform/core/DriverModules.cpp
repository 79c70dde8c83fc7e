/*
 * Finds the loaded graphics driver libraries by name and opens them again with a flag that keeps
 * them mapped.
 */
#include "platform/core/DriverModules.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace hitch::platform {

#if defined(__SANITIZE_ADDRESS__)
namespace {

int CollectDriver(dl_phdr_info* info, size_t, void* data) {
    const char* name = info->dlpi_name;
    if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                 std::strstr(name, "libEGL_mesa") || std::strstr(name, "libGLX_mesa") ||
                 std::strstr(name, "libLLVM")))
        static_cast<std::vector<std::string>*>(data)->push_back(name);
    // Zero lets dl_iterate_phdr go on to the next module.
    return 0;
}

}  // namespace

void PinGraphicsDriverModules() {
    std::vector<std::string> modules;
    dl_iterate_phdr(CollectDriver, &modules);
    // RTLD_NOLOAD brings in nothing new, and RTLD_NODELETE holds the module even after its last
    // dlclose.
    for (const std::string& m : modules) dlopen(m.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void PinGraphicsDriverModules() {}
#endif

}  // namespace hitch::platform
