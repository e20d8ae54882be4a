// Lit like lit_diffuse; the alpha is the colour's alpha times "_Alpha".
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform mat3 u_NormalMatrix;
uniform vec3 u_ToLight;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec4 _Color;
uniform float _Alpha;
out vec4 v_Color;
out vec2 v_UV;
void main() {
    vec3 n = normalize(u_NormalMatrix * a_Normal);
    vec3 light = u_Ambient + u_LightColor * max(dot(n, u_ToLight), 0.0);
    vec4 base = _Color * a_Color;
    v_Color = vec4(min(base.rgb * light, vec3(1.0)), base.a * _Alpha);
    v_UV = a_UV;
    gl_Position = u_Projection * u_View * u_Model * vec4(a_Position, 1.0);
}
