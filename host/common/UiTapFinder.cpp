/*
 * Registers a lookup from a widget's name to its centre. The running scene is fetched at every
 * lookup, so the finder follows scene changes; without a scene or a match the result is empty.
 */
#include "host/common/UiTapFinder.hpp"

#include "engine/director/Director.hpp"
#include "engine/ui/UILayer.hpp"
#include "host/common/ScriptHooks.hpp"

namespace vxhost {

void registerUiTapFinder()
{
    registerNameFinder("ui", [](const std::string& name) -> std::optional<vx::Point> {
        vx::Node* scene = vx::Director::shared().getRunningScene();
        vx::Point centre;
        if (!scene || !vx::ui::findVisibleWidgetCentre(scene, name, centre))
            return std::nullopt;
        return centre;
    });
}

} // namespace vxhost
