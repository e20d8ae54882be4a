in vec3 v_World;
uniform sampler2D _MaskTex;
uniform float _MaskWidth;
uniform float _MaskLength;
uniform vec4 _Color;
uniform vec4 _HoleColor;
out vec4 o_Color;
void main() {
    // The mask covers the field from the world origin: W along x, L along z.
    vec2 uv = v_World.xz / vec2(_MaskWidth, _MaskLength);
    float grass = texture(_MaskTex, uv).r;
    o_Color = grass > 0.001 ? _Color : _HoleColor;
}
