#include "host/common/GameApp.hpp"

#include "host/common/DemoApp.hpp"

namespace vxhost {

// Until the game's application delegate exists, the hosts run the demo.
std::unique_ptr<vx::Application> createGameApplication(const Options&)
{
    return std::make_unique<DemoApplication>();
}

} // namespace vxhost
