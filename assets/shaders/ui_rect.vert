// Screen-space rectangles (UI images, glyphs), positions in pixels from the bottom left.
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
uniform vec2 u_TargetSize;
out vec2 v_UV;
void main() {
    v_UV = a_UV;
    gl_Position = vec4(a_Position.xy / u_TargetSize * 2.0 - 1.0, 0.0, 1.0);
}
