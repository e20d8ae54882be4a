in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform int u_AlphaTexture;  // 1: a one-channel texture read as coverage (glyphs)
out vec4 o_Color;
void main() {
    vec4 t = texture(_MainTex, v_UV);
    o_Color = u_AlphaTexture == 1 ? vec4(_Color.rgb, _Color.a * t.r) : _Color * t;
}
