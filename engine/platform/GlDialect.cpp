#include "engine/platform/Platform.h"

namespace Engine {

GlDialect GlDialect::Desktop() {
    return {"OpenGL 3.3 core", "#version 330 core\n", "#version 330 core", false, true, true};
}

// Every float and sampler gets a precision of its own on ES: high floats, as on the desktop,
// so the hole mask's texels and the grass's heights come out the same.
GlDialect GlDialect::Es3() {
    return {"OpenGL ES 3.0",
            "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n",
            "#version 300 es",
            true,
            false,
            false};
}

}  // namespace Engine
