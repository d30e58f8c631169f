// Feeds arbitrary text to the screen-layout reader. It must end without a
// crash, a read past the data, a runaway recursion or an allocation the
// input cannot justify; whatever tree it builds is freed after every input.
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/ui/LayoutReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (vx::setLogSink([](vx::LogLevel, const std::string&) {}), true);
    (void)quiet;
    {
        const std::string text(reinterpret_cast<const char*>(data), size);
        vx::RefPtr<vx::ui::Widget> root = vx::ui::loadLayoutFromText(text, "fuzz.ExportJson");
        (void)root;
    }
    vx::AutoreleasePool::current().drain();
    return 0;
}
