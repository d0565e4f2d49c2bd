// The GL ES 3.0 functions and constants: through epoxy on the desktop, which loads them from the
// driver, and straight from the GL ES 3 headers in the browser, where they are WebGL 2 calls.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace encore::gl_api {

/// The current context's version as major * 10 + minor (30 for GL ES 3.0).
inline int ContextVersion() {
#ifdef __EMSCRIPTEN__
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

/// True for a desktop GL context (its shaders are written "#version 330 core"), false for GL ES.
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

} // namespace encore::gl_api
