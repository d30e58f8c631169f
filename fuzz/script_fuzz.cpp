// Feeds arbitrary text to the headless script reader. Reading must end
// without a crash or an allocation the text cannot justify (every step comes
// from a line of it), and a script it accepts has every step on a line of
// the text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/common/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vxhost::ParsedScript parsed = vxhost::parseScript(text, "fuzz.vxs");
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    constexpr size_t kMostStepsALine = 3; // tap and key: down, wait, up
    if (parsed.script.steps.size() > lines * kMostStepsALine)
        std::abort();
    for (const vxhost::ScriptStep& step : parsed.script.steps)
        if (step.line < 1 || size_t(step.line) > lines)
            std::abort();
    return 0;
}
