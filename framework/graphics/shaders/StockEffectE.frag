#version 100
// The skinned effect's pixel stage, as the lit effect's with its texture always on: VERTEX_LIGHTING
// takes the colours from the vertex stage, PIXEL_LIGHTING lights here with all three lights.
// Specular light is added scaled by the pixel's alpha, and fog blends toward the fog colour
// likewise premultiplied.
uniform sampler2D Texture;
varying vec2 v_texcoord;
varying vec4 v_diffuse;
#ifdef VERTEX_LIGHTING
varying vec3 v_specular;
#endif
#ifdef FOG
varying float v_fog;
#endif
#ifdef PIXEL_LIGHTING
varying vec3 v_worldPosition;
varying vec3 v_worldNormal;

// Adds one directional light's diffuse and specular (half-vector) share.
void AddLight(vec3 direction, vec3 diffuse, vec3 specular, vec3 normal, vec3 toEye, inout vec3 diffuseSum,
              inout vec3 specularSum) {
    vec3 toLight = -direction;
    float dotL = dot(toLight, normal);
    float facing = step(0.0, dotL);
    float dotH = max(dot(normalize(toEye + toLight), normal), 0.0);
    diffuseSum += diffuse * (facing * dotL);
    specularSum += specular * (facing * pow(dotH, SpecularPower));
}
#endif

void main() {
    vec4 color = v_diffuse;
    vec3 specular = vec3(0.0);
#ifdef VERTEX_LIGHTING
    specular = v_specular;
#endif
#ifdef PIXEL_LIGHTING
    vec3 normal = normalize(v_worldNormal);
    vec3 toEye = normalize(EyePosition - v_worldPosition);
    vec3 diffuseSum = vec3(0.0);
    AddLight(DirLight0Direction, DirLight0DiffuseColor, DirLight0SpecularColor, normal, toEye, diffuseSum, specular);
    AddLight(DirLight1Direction, DirLight1DiffuseColor, DirLight1SpecularColor, normal, toEye, diffuseSum, specular);
    AddLight(DirLight2Direction, DirLight2DiffuseColor, DirLight2SpecularColor, normal, toEye, diffuseSum, specular);
    color = vec4(diffuseSum * DiffuseColor.rgb + EmissiveColor, DiffuseColor.a);
    specular *= SpecularColor;
#endif
    color *= texture2D(Texture, v_texcoord);
    color.rgb += specular * color.a;
#ifdef FOG
    color.rgb = mix(color.rgb, FogColor * color.a, v_fog);
#endif
    gl_FragColor = color;
}
