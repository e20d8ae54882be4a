// The field's ground: grass colour where the hole mask holds grass, hole colour elsewhere.
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
out vec3 v_World;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    gl_Position = u_Projection * u_View * world;
}
