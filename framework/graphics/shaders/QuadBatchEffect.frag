#version 100
precision mediump float;
uniform sampler2D Texture;
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
    gl_FragColor = texture2D(Texture, v_texcoord) * v_color;
}
