#version 100
// The sprite batch's vertex stage: pixel positions through the batch matrix, then the device's
// position fix-up (y flip into render targets, pixel-centre shift).
uniform vec4 vs_uniforms[4];
uniform vec4 posFixup;
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texcoord;
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
    // The matrix arrives one column per register, for row vectors times the matrix.
    vec4 p = vec4(dot(a_position, vs_uniforms[0]), dot(a_position, vs_uniforms[1]),
                  dot(a_position, vs_uniforms[2]), dot(a_position, vs_uniforms[3]));
    p.xy = p.xy * posFixup.xy + posFixup.zw * p.w;
    gl_Position = p;
    v_color = a_color;
    v_texcoord = a_texcoord;
}
