#pragma once
// The desktop's GL: 3.3 core, loaded through libepoxy. The few calls that differ from ES 3.0.

#include <epoxy/gl.h>

namespace Engine::GlApi {

inline int ContextVersion() {
    return epoxy_gl_version();
}
inline int NeededVersion() {
    return 33;
}
inline void ClearDepthOne() {
    glClearDepth(1.0);
}
inline void PolygonMode(bool wire) {
    glPolygonMode(GL_FRONT_AND_BACK, wire ? GL_LINE : GL_FILL);
}
// The bound pixel-pack buffer's first bytes, mapped for reading; Unmap() after.
inline const void* MapPackBuffer(GLsizeiptr bytes) {
    return glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT);
}
inline void UnmapPackBuffer() {
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
}

}  // namespace Engine::GlApi
