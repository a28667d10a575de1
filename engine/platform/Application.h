#pragma once

namespace engine {

/// Bits and samples of the GL surface, in the order the engine takes them.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

/// The application object the engine knows by type. The newest instance is the shared one; destroying
/// an older, already replaced instance leaves the shared pointer on the newer one.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The newest live application, or nullptr.
    [[nodiscard]] static Application* getInstance();

    /// Asked before the surface is created; hands the attributes over with setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    /// Called once per engine launch, after the engine is up.
    virtual bool onLaunch() = 0;
    /// Called on the main thread when the app leaves the screen / comes back.
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    [[nodiscard]] static GLContextAttrs getGLContextAttrs();

    /// The engine's side of the life cycle: asks for the GL attributes, then launches. Returns the
    /// launch hook's result; a second call in the same launch does nothing and returns false.
    bool launch();
    void enterBackground();
    void enterForeground();
    [[nodiscard]] bool isInBackground() const { return m_inBackground; }

private:
    bool m_launched = false;
    bool m_inBackground = false;
};

}  // namespace engine
