/*
 * Keeps the caller's callback in a single slot while the page mounts the folder, then runs it when
 * the page reports back through vx_storage_ready.
 */
#include "host/web/WebStorage.hpp"

#include <emscripten.h>

#include <utility>

// host/web/library.js
extern "C" {
void vx_storage_mount(const char* folder);
void vx_storage_flush();
}

namespace {

std::function<void(bool)>& readyCallback()
{
    static std::function<void(bool)> callback;
    return callback;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vx_storage_ready(int lasting)
{
    std::function<void(bool)> ready = std::move(readyCallback());
    // A moved-from std::function is left unspecified, so clearing the slot makes a repeated report
    // do nothing.
    readyCallback() = nullptr;
    if (ready)
        ready(lasting != 0);
}

namespace vxweb {

void openStorage(const std::string& folder, std::function<void(bool lasting)> ready)
{
    readyCallback() = std::move(ready);
    vx_storage_mount(folder.c_str());
}

void flushStorage() { vx_storage_flush(); }

} // namespace vxweb
