// Flat colour (times the vertex colour); no lighting.
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec4 _Color;
out vec4 v_Color;
void main() {
    v_Color = _Color * a_Color;
    gl_Position = u_Projection * u_View * u_Model * vec4(a_Position, 1.0);
}
