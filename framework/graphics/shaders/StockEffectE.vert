#version 100
// The skinned effect's vertex stage. BONE_WEIGHTS (1, 2 or 4) palette matrices, picked by the
// vertex's bone indices and blended by its weights, move the position and the normal first; then
// as the lit effect: VERTEX_LIGHTING (with LIGHT_COUNT 1 or 3 lights, lit here) or PIXEL_LIGHTING
// (world position and normal handed on), and FOG. Colours arrive premultiplied by alpha, the
// ambient light folded into EmissiveColor.
attribute vec4 a_position;
attribute vec3 a_normal;
attribute vec2 a_texcoord;
attribute vec4 a_boneIndices;
attribute vec4 a_boneWeights;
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
#endif

// An index past the palette is held at its last matrix rather than reading whatever uniforms
// follow it.
mat4 Bone(float index) {
    return Bones(int(clamp(index, 0.0, 71.0)));
}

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
    mat4 skin = Bone(a_boneIndices.x) * a_boneWeights.x;
#if BONE_WEIGHTS > 1
    skin += Bone(a_boneIndices.y) * a_boneWeights.y;
#endif
#if BONE_WEIGHTS > 2
    skin += Bone(a_boneIndices.z) * a_boneWeights.z;
    skin += Bone(a_boneIndices.w) * a_boneWeights.w;
#endif
    // The palette holds affine transforms (its reader reports M44 as 1): only the first three
    // columns are used, and the weights need not sum to exactly one for w to stay 1.
    vec4 position = vec4((a_position * skin).xyz, 1.0);
    vec3 skinnedNormal = (vec4(a_normal, 0.0) * skin).xyz;

    vec3 worldPosition = (position * World).xyz;
    vec3 worldNormal = normalize((vec4(skinnedNormal, 0.0) * WorldInverseTranspose).xyz);
    vec4 diffuse = vec4(1.0);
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
    v_worldPosition = worldPosition;
    v_worldNormal = worldNormal;
#endif
    v_diffuse = diffuse;
    v_texcoord = a_texcoord;
#ifdef FOG
    v_fog = clamp(dot(position, FogVector), 0.0, 1.0);
#endif
    gl_Position = ApplyPositionFixup(position * WorldViewProj);
}
