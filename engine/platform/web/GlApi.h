#pragma once
// The browser's GL: OpenGL ES 3.0 as WebGL 2 offers it. No polygon modes and no buffer
// mapping there: the device draws wireframes as lines and reads pixels back at once.

#include <GLES3/gl3.h>

namespace Engine::GlApi {

inline int ContextVersion() {
    return 30;
}
inline int NeededVersion() {
    return 30;
}
inline void ClearDepthOne() {
    glClearDepthf(1.0f);
}
inline void PolygonMode(bool) {}
inline const void* MapPackBuffer(GLsizeiptr) {
    return nullptr;
}
inline void UnmapPackBuffer() {}

}  // namespace Engine::GlApi
