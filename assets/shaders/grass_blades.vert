// Grass blades, darker at the base and lighter at the tip; where the hole mask holds no
// grass the blade lies flat, just under the ground.
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform sampler2D _MaskTex;
uniform float _MaskWidth;
uniform float _MaskLength;
uniform vec4 _Color;
uniform vec4 _TipColor;
out vec4 v_Color;
void main() {
    vec3 local = a_Position;
    v_Color = mix(_Color, _TipColor, clamp(local.y, 0.0, 1.0));
    vec4 probe = u_Model * vec4(local, 1.0);
    vec2 uv = probe.xz / vec2(_MaskWidth, _MaskLength);
    // Where the mask holds no grass a tip lies flat, a hair below the ground, so the flattened
    // blade never fights the ground for depth; a base sinks deep, so a blade rooted in a hole
    // that leans over grass shows no more than its tip, over the grass.
    if (textureLod(_MaskTex, uv, 0.0).r <= 0.001) local.y = local.y > 0.0 ? -0.01 : -4.0;
    gl_Position = u_Projection * u_View * u_Model * vec4(local, 1.0);
}
