/*
 * Reads, compares and stores presented frames as tests need them. Callers count pixels from the
 * top-left corner while the frame's bytes hold the bottom row first, four bytes per pixel; Offset
 * is the one place that converts between the two. Whole guards the public checks against empty or
 * inconsistent frames before any byte is read. Probe and Difference::Describe turn results into
 * text for failure messages, and SavePng and LoadPng carry frames to and from RGB files without
 * their alpha.
 */
#include "tests/e2e/driver/FrameCheck.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace e2e {

namespace {

// Offset of the pixel's red byte in the frame's bottom-up rows; the caller checks the bounds.
std::size_t Offset(const platform::PresentedFrame& frame, int x, int y) {
    // The top row is stored last. In a 4x3 frame, pixel (1, 0) lies in stored row 2, so its offset
    // is (2 * 4 + 1) * 4 = 36, while (1, 2) lies in stored row 0 at offset 4.
    const std::size_t row = static_cast<std::size_t>(frame.Height - 1 - y);
    return (row * static_cast<std::size_t>(frame.Width) + static_cast<std::size_t>(x)) * 4;
}

// True when the dimensions are positive and the buffer holds exactly four bytes per pixel, which
// is what makes every in-range Offset readable. The factors are widened before multiplying so that
// the product does not overflow int.
bool Whole(const platform::PresentedFrame& frame) {
    return frame.Width > 0 && frame.Height > 0 &&
           frame.Rgba.size() == static_cast<std::size_t>(frame.Width) * static_cast<std::size_t>(frame.Height) * 4;
}

std::string Describe(Rgb colour) {
    std::ostringstream text;
    // The int conversions matter: a stream would print std::uint8_t as a character.
    text << "(" << int{colour.R} << ", " << int{colour.G} << ", " << int{colour.B} << ")";
    return text.str();
}

}  // namespace

std::optional<Rgb> FrameCheck::PixelAt(const platform::PresentedFrame& frame, int x, int y) {
    if (!Whole(frame) || x < 0 || y < 0 || x >= frame.Width || y >= frame.Height) {
        return std::nullopt;
    }
    const std::size_t at = Offset(frame, x, y);
    return Rgb{frame.Rgba[at], frame.Rgba[at + 1], frame.Rgba[at + 2]};
}

std::string FrameCheck::Probe(const platform::PresentedFrame& frame, int x, int y, Rgb expected, int tolerance) {
    const std::optional<Rgb> found = PixelAt(frame, x, y);
    std::ostringstream text;
    // A frame that is not whole also ends here, since PixelAt answers nullopt for it whatever the
    // coordinates.
    if (!found) {
        text << "(" << x << ", " << y << ") is outside the " << frame.Width << "x" << frame.Height << " frame";
        return text.str();
    }
    // The channel furthest off decides. With (100, 100, 100) expected and (103, 98, 100) found the
    // largest distance is 3, which passes at tolerance 3 and fails at 2. Widening to int keeps the
    // differences signed.
    const int largest = std::max({std::abs(int{found->R} - int{expected.R}), std::abs(int{found->G} - int{expected.G}),
                                  std::abs(int{found->B} - int{expected.B})});
    if (largest <= tolerance) {
        return {};
    }
    text << "(" << x << ", " << y << ") is " << Describe(*found) << ", not " << Describe(expected) << " within "
         << tolerance;
    return text.str();
}

std::string FrameCheck::Difference::Describe() const {
    std::ostringstream text;
    // Size has to be tested first: Pixels stays 0 when the sizes differ, and the next branch would
    // call such frames equal. "Equal" there means within the tolerance given to Compare.
    if (!SameSize) {
        text << "the frames differ in size";
    } else if (Pixels == 0) {
        text << "the frames are equal";
    } else {
        text << Pixels << " pixels differ, by up to " << LargestChannel << " in a channel, the first at (" << FirstX
             << ", " << FirstY << ")";
    }
    return text.str();
}

FrameCheck::Difference FrameCheck::Compare(const platform::PresentedFrame& a, const platform::PresentedFrame& b,
                                           int tolerance) {
    Difference difference;
    // Two frames with the same dimensions still count as different in size if either buffer does
    // not match them.
    difference.SameSize = Whole(a) && Whole(b) && a.Width == b.Width && a.Height == b.Height;
    if (!difference.SameSize) {
        return difference;
    }
    for (int y = 0; y < a.Height; ++y) {
        for (int x = 0; x < a.Width; ++x) {
            // One offset serves both frames because their widths and heights are known to be equal
            // here.
            const std::size_t at = Offset(a, x, y);
            int largest = 0;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                largest = std::max(largest, std::abs(int{a.Rgba[at + channel]} - int{b.Rgba[at + channel]}));
            }
            if (largest <= tolerance) {
                continue;
            }
            // Tested before the count goes up, so only the first differing pixel sets the
            // position.
            if (difference.Pixels == 0) {
                difference.FirstX = x;
                difference.FirstY = y;
            }
            ++difference.Pixels;
            // Takes in only pixels beyond the tolerance; smaller deviations do not show in the
            // result.
            difference.LargestChannel = std::max(difference.LargestChannel, largest);
        }
    }
    return difference;
}

bool FrameCheck::SavePng(const platform::PresentedFrame& frame, const std::filesystem::path& file) {
    if (!Whole(frame)) {
        return false;
    }
    std::error_code error;
    if (file.has_parent_path()) {
        // The error code overload keeps a failure from throwing. The code is not examined: if the
        // folder is missing, the write below fails and the method returns false.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // Three bytes per pixel, filled top row first because Offset does the flipping, with no
    // padding between rows; the stride of Width * 3 passed to the writer depends on that.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(frame.Width) * static_cast<std::size_t>(frame.Height) * 3);
    std::size_t out = 0;
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            const std::size_t at = Offset(frame, x, y);
            rows[out++] = frame.Rgba[at];
            rows[out++] = frame.Rgba[at + 1];
            rows[out++] = frame.Rgba[at + 2];
        }
    }
    return stbi_write_png(file.c_str(), frame.Width, frame.Height, 3, rows.data(), frame.Width * 3) != 0;
}

platform::PresentedFrame FrameCheck::LoadPng(const std::filesystem::path& file) {
    platform::PresentedFrame frame;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 3 channels makes stb convert whatever the file holds, so the loop can read three
    // bytes per pixel. The file's own channel count lands in channels and is not used.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr) {
        return frame;
    }
    // The dimensions must be set before the loop, as Offset works from them.
    frame.Width = width;
    frame.Height = height;
    // Filling with 255 sets the alpha bytes, which the loop leaves alone.
    frame.Rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    std::size_t in = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = Offset(frame, x, y);
            frame.Rgba[at] = pixels[in++];
            frame.Rgba[at + 1] = pixels[in++];
            frame.Rgba[at + 2] = pixels[in++];
        }
    }
    stbi_image_free(pixels);
    return frame;
}

// Only names the folder; SavePng creates it when a frame is written.
std::filesystem::path FrameCheck::ScreensFolder() {
#ifdef STONEWAKE_E2E_SCREENS_DIR
    return STONEWAKE_E2E_SCREENS_DIR;
#else
    // The product moves the working directory into its bundle: a build without the folder named
    // keeps its screenshots in the temporary folder.
    return std::filesystem::temp_directory_path() / "stonewake-e2e-screens";
#endif
}

}  // namespace e2e
