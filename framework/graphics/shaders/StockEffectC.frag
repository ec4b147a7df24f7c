#version 100
// The two-texture effect's pixel stage: the two textures modulate each other and the colour from
// the vertex stage (premultiplied by alpha). FOG blends toward the fog colour, premultiplied too.
uniform sampler2D Texture;
uniform sampler2D SecondTexture;
varying vec4 v_diffuse;
varying vec2 v_texcoord;
varying vec2 v_texcoord2;
#ifdef FOG
varying float v_fog;
#endif
void main() {
    vec4 color = texture2D(Texture, v_texcoord) * texture2D(SecondTexture, v_texcoord2) * v_diffuse;
#ifdef FOG
    color.rgb = mix(color.rgb, FogColor * color.a, v_fog);
#endif
    gl_FragColor = color;
}
