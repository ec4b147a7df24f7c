// The built-in effects, one line each. Name is the effect's resource name (what BuiltinEffectCode
// asks for), the stem of its shaders framework/graphics/shaders/Name.vert and Name.frag, and of its
// description tools/effects/Name.cpp, which defines
//     testsupport::EffectBinaryLayout DescribeName(const ShaderSources& sources);
// Adding an effect: its description, its two shaders and a line here.
BUILTIN_EFFECT(QuadBatchEffect)
BUILTIN_EFFECT(StockEffectA)
BUILTIN_EFFECT(StockEffectB)
BUILTIN_EFFECT(StockEffectC)
BUILTIN_EFFECT(StockEffectD)
BUILTIN_EFFECT(StockEffectE)
