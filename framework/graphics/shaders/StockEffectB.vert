#version 100
// The lit effect's vertex stage. Variants: FOG, VERTEX_COLOR, TEXTURE, and at most one of
// VERTEX_LIGHTING (with LIGHT_COUNT 1 or 3 lights, lit here) and PIXEL_LIGHTING (world position
// and normal handed on to the pixel stage). Colours arrive premultiplied by alpha; with lighting
// the ambient light is already folded into EmissiveColor.
attribute vec4 a_position;
#ifdef TEXTURE
attribute vec2 a_texcoord;
varying vec2 v_texcoord;
#endif
#ifdef VERTEX_COLOR
attribute vec4 a_color;
#endif
#if defined(VERTEX_LIGHTING) || defined(PIXEL_LIGHTING)
attribute vec3 a_normal;
#endif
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
#endif

#ifdef VERTEX_LIGHTING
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
    vec4 diffuse = DiffuseColor;
#if defined(VERTEX_LIGHTING) || defined(PIXEL_LIGHTING)
    vec3 worldPosition = (a_position * World).xyz;
    vec3 worldNormal = normalize((vec4(a_normal, 0.0) * WorldInverseTranspose).xyz);
#endif
#ifdef VERTEX_LIGHTING
    vec3 toEye = normalize(EyePosition - worldPosition);
    vec3 diffuseSum = vec3(0.0);
    vec3 specularSum = vec3(0.0);
    AddLight(DirLight0Direction, DirLight0DiffuseColor, DirLight0SpecularColor, worldNormal, toEye, diffuseSum,
             specularSum);
#if LIGHT_COUNT > 1
    AddLight(DirLight1Direction, DirLight1DiffuseColor, DirLight1SpecularColor, worldNormal, toEye, diffuseSum,
             specularSum);
    AddLight(DirLight2Direction, DirLight2DiffuseColor, DirLight2SpecularColor, worldNormal, toEye, diffuseSum,
             specularSum);
#endif
    diffuse = vec4(diffuseSum * DiffuseColor.rgb + EmissiveColor, DiffuseColor.a);
    v_specular = specularSum * SpecularColor;
#endif
#ifdef PIXEL_LIGHTING
    // The pixel stage lights; only the vertex colour travels in v_diffuse.
    diffuse = vec4(1.0);
    v_worldPosition = worldPosition;
    v_worldNormal = worldNormal;
#endif
#ifdef VERTEX_COLOR
    diffuse *= a_color;
#endif
    v_diffuse = diffuse;
#ifdef TEXTURE
    v_texcoord = a_texcoord;
#endif
#ifdef FOG
    v_fog = clamp(dot(a_position, FogVector), 0.0, 1.0);
#endif
    gl_Position = ApplyPositionFixup(a_position * WorldViewProj);
}
