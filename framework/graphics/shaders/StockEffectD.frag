#version 100
// The environment-map effect's pixel stage: the lit texture blends toward the environment map by
// the amount from the vertex stage. ENVIRONMENT_SPECULAR adds the specular colour where the map's
// alpha says so. FOG blends toward the fog colour; everything is premultiplied by the pixel's alpha.
uniform sampler2D Texture;
uniform samplerCube EnvironmentMap;
varying vec4 v_diffuse;
varying vec2 v_texcoord;
varying vec3 v_reflection;
varying float v_amount;
#ifdef FOG
varying float v_fog;
#endif
void main() {
    vec4 color = texture2D(Texture, v_texcoord) * v_diffuse;
    vec4 environment = textureCube(EnvironmentMap, v_reflection);
    color.rgb = mix(color.rgb, environment.rgb * color.a, v_amount);
#ifdef ENVIRONMENT_SPECULAR
    color.rgb += EnvironmentMapSpecular * environment.a * color.a;
#endif
#ifdef FOG
    color.rgb = mix(color.rgb, FogColor * color.a, v_fog);
#endif
    gl_FragColor = color;
}
