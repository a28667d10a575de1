#include "engine/platform/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

Application* g_shared = nullptr;
GLContextAttrs g_attrs;

}  // namespace

Application::Application() {
    g_shared = this;
}

Application::~Application() {
    // A start hook builds the new instance before it destroys the old one; that must not leave the
    // engine without an application.
    if (g_shared == this)
        g_shared = nullptr;
}

Application* Application::getInstance() {
    return g_shared;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return g_attrs;
}

bool Application::launch() {
    ENGINE_CHECK(!m_launched, "Application", "already launched", false);
    m_launched = true;
    initGLContextAttrs();
    return onLaunch();
}

void Application::enterBackground() {
    if (m_inBackground)
        return;
    m_inBackground = true;
    onEnterBackground();
}

void Application::enterForeground() {
    if (!m_inBackground)
        return;
    m_inBackground = false;
    onEnterForeground();
}

}  // namespace engine
