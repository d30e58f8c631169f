#pragma once
// What the plane choice and the guarder choice share: their layout with a
// preview box (whose layer is the bullet layer while the screen runs) and a
// lock, and, each time the screen is handed out, the shared details panel
// and title bar put on it.
//
// Ownership: the lock and the preview layer are retained from initChoice();
// the details panel and the title bar are GameWorld's, held while shown.
// The preview's bullet layer is given back when the screen leaves the
// running scene and when it is destroyed.
#include "PreviewBox.hpp"
#include "UIBLayer.hpp"

class UITitle;
class UIChoicePlaneDetailInfo;

class UIChoiceScreen : public UIBLayer {
public:
    void onExit() override;

    UITitle* getTitleBar() const { return m_title.get(); }
    UIChoicePlaneDetailInfo* getDetails() const { return m_details.get(); }
    vx::Layer* getPreviewLayer() const { return m_preview.get(); }
    vx::ui::Widget* getLock() const { return m_lock.get(); }

protected:
    ~UIChoiceScreen() override;

    // The layout, its preview box wandering as given and its lock.
    bool initChoice(const char* layoutFile, float wanderCentre, float wanderHalf, float wanderSpeed);
    // The shared details panel, taken from the world (not yet added).
    UIChoicePlaneDetailInfo* takeDetails();
    // Adds the details, puts the title bar on, lends the preview's bullet
    // layer and hides the lock.
    void putOnShared(vx::ObjectSelector back, vx::ObjectSelector next, int titleIndex);

    vx::RefPtr<UITitle> m_title;
    vx::RefPtr<UIChoicePlaneDetailInfo> m_details;
    vx::RefPtr<PreviewBox> m_preview;
    vx::RefPtr<vx::ui::Widget> m_lock;
};
