#version 100
// The environment-map effect's vertex stage: diffuse lighting from LIGHT_COUNT (1 or 3)
// directional lights, the reflected eye ray for the cube lookup and the environment amount, scaled
// by the fresnel term with FRESNEL (grazing angles reflect more). FOG: the fog factor. Colours
// arrive premultiplied by alpha, the ambient light folded into EmissiveColor.
attribute vec4 a_position;
attribute vec3 a_normal;
attribute vec2 a_texcoord;
varying vec4 v_diffuse;
varying vec2 v_texcoord;
varying vec3 v_reflection;
varying float v_amount;
#ifdef FOG
varying float v_fog;
#endif

vec3 LightShare(vec3 direction, vec3 diffuse, vec3 normal) {
    return diffuse * max(dot(-direction, normal), 0.0);
}

void main() {
    vec3 worldPosition = (a_position * World).xyz;
    vec3 normal = normalize((vec4(a_normal, 0.0) * WorldInverseTranspose).xyz);
    vec3 toEye = normalize(EyePosition - worldPosition);

    vec3 diffuseSum = LightShare(DirLight0Direction, DirLight0DiffuseColor, normal);
#if LIGHT_COUNT > 1
    diffuseSum += LightShare(DirLight1Direction, DirLight1DiffuseColor, normal);
    diffuseSum += LightShare(DirLight2Direction, DirLight2DiffuseColor, normal);
#endif
    v_diffuse = vec4(diffuseSum * DiffuseColor.rgb + EmissiveColor, DiffuseColor.a);

    v_reflection = reflect(-toEye, normal);
#ifdef FRESNEL
    float facing = 1.0 - clamp(dot(toEye, normal), 0.0, 1.0);
    v_amount = pow(facing, FresnelFactor) * EnvironmentMapAmount;
#else
    v_amount = EnvironmentMapAmount;
#endif
    v_texcoord = a_texcoord;
#ifdef FOG
    v_fog = clamp(dot(a_position, FogVector), 0.0, 1.0);
#endif
    gl_Position = ApplyPositionFixup(a_position * WorldViewProj);
}
