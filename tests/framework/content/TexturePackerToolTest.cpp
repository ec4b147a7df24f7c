/*
 * Runs the texture packer as a separate process on a PNG made here, then loads its output through
 * an asset manager and compares the pixels. This covers the tool's command line, its file format
 * and the reader together, once with default options and once with compression and mip levels. A
 * second test checks that a missing input gives a failing exit status.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/GlTestContext.h"
#include "tools/harness/DeviceProvider.h"

namespace fw {
namespace {

class TexturePackerTool : public testsupport::GlTest {};

TEST_F(TexturePackerTool, PacksAPngThatTheManagerLoads) {
    testsupport::AssetBundleFolder bundle;
    const std::int32_t width = 6;
    const std::int32_t height = 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The 96 bytes all differ, alpha included, so swapped channels, flipped rows or colours
        // multiplied by alpha would change the result.
        pixels[i] = static_cast<std::uint8_t>(i * 11 + 3);
    }
    const std::string png = bundle.Path() + "/source.png";
    ASSERT_NE(stbi_write_png(png.c_str(), width, height, 4, pixels.data(), width * 4), 0);

    // The trailing space separates the options from the path that is appended straight after them.
    for (const char* options : {"", "--lz4 --mips "}) {
        const std::string command = std::string(STONEWAKE_TEXPACK) + " " + options + png + " " + bundle.Path() +
                                    "/packed.asset";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        const std::shared_ptr<RenderDevice> device = RenderDevice::Create();
        testsupport::DeviceProvider provider(device.get());
        ServiceRegistry services;
        services.AddService<DeviceProviderService>(&provider);
        {
            // The inner scope ends the manager's life before the service is removed and the device
            // disposed, as it depends on both.
            AssetManager manager(&services);
            const auto texture = manager.Load<std::shared_ptr<Texture2DObject>>("packed");
            EXPECT_EQ(texture->Width(), width);
            EXPECT_EQ(texture->Height(), height);
            // 6x4 halves to 3x2 and then 1x1, which makes three levels.
            EXPECT_EQ(texture->GetLevelCount(), std::string(options).empty() ? 1 : 3) << options;
            std::vector<std::uint8_t> back(pixels.size());
            texture->ReadData(std::span<std::uint8_t>(back));
            EXPECT_EQ(back, pixels) << options;
            manager.Dispose();
        }
        services.RemoveService<DeviceProviderService>();
        device->Dispose();
    }
}

TEST_F(TexturePackerTool, RefusesMissingInput) {
    testsupport::AssetBundleFolder bundle;
    // The tool's complaint is expected, so it is kept out of the test log.
    const std::string command = std::string(STONEWAKE_TEXPACK) + " " + bundle.Path() + "/none.png " + bundle.Path() +
                                "/out.asset 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace fw
