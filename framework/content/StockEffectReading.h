#pragma once

#include <memory>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/GeneralTypes.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/math/Vec3f.h"
#include "framework/resources/CubeTextureObject.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {

// What the readers of the built-in effects share: the effect made on the reader's device, and the
// stored texture links and colours they pass to its setters.
class StockEffectReading {
public:
    // The effect made on the reader's graphics device (on the main thread: it compiles shaders).
    template <typename Effect>
    static std::shared_ptr<Effect> Create(AssetReader& input) {
        const std::shared_ptr<RenderDevice> device = input.RequireGraphicsDevice("the effect");
        std::shared_ptr<Effect> effect;
        input.RunOnMainThread([&] { effect = std::make_shared<Effect>(device); });
        return effect;
    }

    // A link to a texture asset: the texture when the linked asset holds a 2-D texture, else none.
    static std::shared_ptr<Texture2DObject> ReadTexture2D(AssetReader& input) {
        return LinkedAs<Texture2DObject>(input);
    }
    static std::shared_ptr<CubeTextureObject> ReadCubeTexture(AssetReader& input) {
        return LinkedAs<CubeTextureObject>(input);
    }

    // Red, green and blue as three floats.
    static Vec3f ReadColor(AssetReader& input) {
        const float r = input.ReadSingle();
        const float g = input.ReadSingle();
        const float b = input.ReadSingle();
        return Vec3f(r, g, b);
    }

private:
    template <typename Texture>
    static std::shared_ptr<Texture> LinkedAs(AssetReader& input) {
        const AssetObject linked = input.ReadAssetLinkObject(GeneralTypes::Object());
        if (linked.IsEmpty() || !linked.Is<std::shared_ptr<Texture>>()) {
            return nullptr;
        }
        return linked.To<std::shared_ptr<Texture>>();
    }
};

}  // namespace fw
