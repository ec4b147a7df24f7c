#pragma once

namespace fw::BuiltinEffectParamNames {

// The parameter names that every built-in effect binary uses for the same role, so that each effect
// class (and the packer that writes the binaries) looks them up under one name. The shaders use the
// same names for the uniform values they read.
inline constexpr const char* Texture = "Texture";
inline constexpr const char* DiffuseColor = "DiffuseColor";
inline constexpr const char* EmissiveColor = "EmissiveColor";
inline constexpr const char* SpecularColor = "SpecularColor";
inline constexpr const char* SpecularPower = "SpecularPower";
inline constexpr const char* EyePosition = "EyePosition";
inline constexpr const char* FogColor = "FogColor";
inline constexpr const char* FogVector = "FogVector";
inline constexpr const char* World = "World";
inline constexpr const char* WorldInverseTranspose = "WorldInverseTranspose";
inline constexpr const char* WorldViewProj = "WorldViewProj";
inline constexpr const char* AlphaTest = "AlphaTest";
inline constexpr const char* SecondTexture = "SecondTexture";
inline constexpr const char* EnvironmentMap = "EnvironmentMap";
inline constexpr const char* EnvironmentMapAmount = "EnvironmentMapAmount";
inline constexpr const char* EnvironmentMapSpecular = "EnvironmentMapSpecular";
inline constexpr const char* FresnelFactor = "FresnelFactor";
inline constexpr const char* Bones = "Bones";

// Light n's parameters are "DirLight<n>Direction", "DirLight<n>DiffuseColor" and
// "DirLight<n>SpecularColor", n = 0, 1, 2.
inline constexpr const char* DirLightDirection[3] = {"DirLight0Direction", "DirLight1Direction", "DirLight2Direction"};
inline constexpr const char* DirLightDiffuseColor[3] = {"DirLight0DiffuseColor", "DirLight1DiffuseColor",
                                                         "DirLight2DiffuseColor"};
inline constexpr const char* DirLightSpecularColor[3] = {"DirLight0SpecularColor", "DirLight1SpecularColor",
                                                          "DirLight2SpecularColor"};

}  // namespace fw::BuiltinEffectParamNames
