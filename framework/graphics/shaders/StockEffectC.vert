#version 100
// The two-texture effect's vertex stage. Variants: FOG (fog factor from the fog vector),
// VERTEX_COLOR (the material colour times the vertex's colour).
attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec2 a_texcoord2;
#ifdef VERTEX_COLOR
attribute vec4 a_color;
#endif
varying vec4 v_diffuse;
varying vec2 v_texcoord;
varying vec2 v_texcoord2;
#ifdef FOG
varying float v_fog;
#endif
void main() {
    v_diffuse = DiffuseColor;
#ifdef VERTEX_COLOR
    v_diffuse *= a_color;
#endif
    v_texcoord = a_texcoord;
    v_texcoord2 = a_texcoord2;
#ifdef FOG
    v_fog = clamp(dot(a_position, FogVector), 0.0, 1.0);
#endif
    gl_Position = ApplyPositionFixup(a_position * WorldViewProj);
}
