// Packs the framework's built-in effects into effect binaries and writes them out as a C++ source
// that embeds each binary under its resource name. The effects are listed in
// tools/effects/EffectList.h; each is described in tools/effects/<Name>.cpp and has its GLSL ES
// pair <Name>.vert and <Name>.frag in the shader folder.
//
//   pack_effects <output.cpp> <shader folder>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/effects/EffectDescriptions.h"

namespace {

struct PackedEffect {
    std::string Name;
    std::vector<std::uint8_t> Bytes;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

packeffects::ShaderSources ReadSources(const std::string& folder, const std::string& name) {
    return {ReadText(folder + "/" + name + ".vert"), ReadText(folder + "/" + name + ".frag")};
}

std::vector<PackedEffect> PackAll(const std::string& folder) {
    std::vector<PackedEffect> effects;
    std::set<std::int32_t> keys;
    const auto pack = [&](const char* name, testsupport::EffectBinaryLayout (*describe)(
                                                const packeffects::ShaderSources&)) {
        try {
            const testsupport::EffectBinaryLayout layout = describe(ReadSources(folder, name));
            // Effects are cached per device by key: two built-ins sharing one would draw each other.
            if (!keys.insert(layout.EffectKey).second) {
                throw std::runtime_error("effect key already used by another built-in effect");
            }
            effects.push_back({name, testsupport::WriteEffectBinary(layout)});
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(name) + ": " + error.what());
        }
    };
#define BUILTIN_EFFECT(Name) pack(#Name, &packeffects::Describe##Name);
#include "tools/effects/EffectList.h"
#undef BUILTIN_EFFECT
    return effects;
}

void WriteArray(std::ostream& out, const std::string& symbol, const std::vector<std::uint8_t>& bytes) {
    out << "const std::uint8_t " << symbol << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 20 == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << "\n};\n";
}

std::string Generate(const std::vector<PackedEffect>& effects) {
    std::ostringstream out;
    out << "// Made by tools/PackEffects.cpp at build time; do not edit.\n"
        << "#include \"framework/graphics/BuiltinEffectResources.h\"\n\n"
        << "namespace fw {\nnamespace {\n\n";
    for (const PackedEffect& effect : effects) {
        WriteArray(out, effect.Name + "Binary", effect.Bytes);
        out << '\n';
    }
    out << "}  // namespace\n\n"
        << "std::span<const std::uint8_t> FindBuiltinEffectResource(std::string_view name) noexcept {\n";
    for (const PackedEffect& effect : effects) {
        out << "    if (name == \"" << effect.Name << "\") {\n"
            << "        return " << effect.Name << "Binary;\n"
            << "    }\n";
    }
    out << "    return {};\n"
        << "}\n\n}  // namespace fw\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pack_effects <output.cpp> <shader folder>\n";
        return 2;
    }
    try {
        const std::string text = Generate(PackAll(argv[2]));
        // Rewritten only when it changes, so an unchanged shader rebuilds nothing.
        std::ifstream existing(argv[1], std::ios::binary);
        std::ostringstream old;
        old << existing.rdbuf();
        if (!existing || old.str() != text) {
            std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
            file << text;
            if (!file) {
                std::cerr << "cannot write " << argv[1] << '\n';
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
