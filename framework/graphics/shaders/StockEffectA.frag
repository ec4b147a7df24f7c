#version 100
// The alpha-test effect's pixel stage. AlphaTest selects, per pixel, z or w: a negative one
// discards. ALPHA_EQUALITY picks z when |alpha - x| < y (equal, not-equal), otherwise z is picked
// when alpha < x. FOG blends toward the fog colour (premultiplied by the pixel's alpha).
uniform sampler2D Texture;
varying vec4 v_diffuse;
varying vec2 v_texcoord;
#ifdef FOG
varying float v_fog;
#endif
void main() {
    vec4 color = texture2D(Texture, v_texcoord) * v_diffuse;
#ifdef ALPHA_EQUALITY
    float keep = abs(color.a - AlphaTest.x) < AlphaTest.y ? AlphaTest.z : AlphaTest.w;
#else
    float keep = color.a < AlphaTest.x ? AlphaTest.z : AlphaTest.w;
#endif
    if (keep < 0.0) {
        discard;
    }
#ifdef FOG
    color.rgb = mix(color.rgb, FogColor * color.a, v_fog);
#endif
    gl_FragColor = color;
}
