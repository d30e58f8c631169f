#pragma once
// The life cycle of every placed level object at run time: it waits until the
// stage decides the camera has reached it, is activated once, and released
// once when finished. A mix-in: not reference-counted by itself.
class IActivateProtocol {
public:
    virtual ~IActivateProtocol() = default;

    bool isActivated() const { return m_activated; }
    bool isReleased() const { return m_released; }
    // A second call is reported and runs onActivate() again.
    void activate();
    // A second call is reported and runs onClose() again.
    void close();

    // Asked every frame while the object's row is the camera's row.
    virtual bool activateDecision(int cameraPosition) = 0;
    virtual void onActivate() = 0;
    virtual void onClose() = 0;

private:
    bool m_activated = false;
    bool m_released = false;
};
