#version 100
// The alpha-test effect's vertex stage. Variants: FOG (fog factor from the fog vector),
// VERTEX_COLOR (the material colour times the vertex's colour).
attribute vec4 a_position;
attribute vec2 a_texcoord;
#ifdef VERTEX_COLOR
attribute vec4 a_color;
#endif
varying vec4 v_diffuse;
varying vec2 v_texcoord;
#ifdef FOG
varying float v_fog;
#endif
void main() {
    v_diffuse = DiffuseColor;
#ifdef VERTEX_COLOR
    v_diffuse *= a_color;
#endif
    v_texcoord = a_texcoord;
#ifdef FOG
    // The fog vector turns an object-space position into 0 at fog start, 1 at fog end.
    v_fog = clamp(dot(a_position, FogVector), 0.0, 1.0);
#endif
    gl_Position = ApplyPositionFixup(a_position * WorldViewProj);
}
