// Feeds arbitrary bytes to the property-list parser. A document it accepts
// must survive a round trip through its XML text unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/plist/PropertyList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (vx::setLogSink([](vx::LogLevel, const std::string&) {}), true);
    (void)quiet;
    const vx::PlistResult parsed = vx::parsePlist(data, size, "fuzz input");
    if (!parsed.value)
        return 0;
    const std::string xml = parsed.value->toXml();
    const vx::PlistResult again =
        vx::parsePlist(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), "fuzz round trip");
    if (!again.value || again.value->toXml() != xml)
        std::abort();
    return 0;
}
