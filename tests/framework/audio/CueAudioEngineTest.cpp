/*
 * Tests the volume math, the parameter curves and the engine that loads a settings file and serves
 * categories, variables and curves from it. Most engine tests describe the file in a
 * CueSettingsWriter, turn it into bytes and construct an engine from those bytes. Bad input is
 * made either by changing the writer before the bytes exist or by patching the bytes afterwards.
 * Format errors are expected from the constructor itself, so no half-loaded engine is ever looked
 * at.
 */
#include "framework/audio/CueAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/audio/CueErrors.h"
#include "framework/audio/CueVolumeMath.h"
#include "framework/audio/ParameterCurve.h"
#include "framework/base/FileNotFoundError.h"
#include "tools/writers/CueSettingsWriter.h"

using testsupport::CueSettingsWriter;

namespace {

// The byte vector ends with this call, so the span given to the engine is valid during
// construction but not after it. The writer is taken by reference because tests read CurveOffsets
// from the same object once Write has run here.
std::shared_ptr<fw::CueAudioEngine> Engine(CueSettingsWriter& settings) {
    const std::vector<std::uint8_t> bytes = settings.Write();
    return std::make_shared<fw::CueAudioEngine>(std::span<const std::uint8_t>(bytes));
}

// In the variable flags, bit 0 makes a variable public and bit 2 makes it belong to a cue instead
// of the engine. Distance (0x05) is therefore the one instance variable, and Speed, Hidden and
// ReadOnly become globals 0, 1 and 2. The first number of a curve counts through the whole
// variable table, so adding or reordering variables also changes what the curves refer to.
CueSettingsWriter Sample() {
    CueSettingsWriter s;
    s.categories = {{"Music", 2, 1500, 250, 180}, {"Effects", 0, 0, 0, 0}};
    s.variables = {{"Speed", 0x01, 0.5f, 0.0f, 1.0f},
                   {"Hidden", 0x00, 2.0f, 0.0f, 10.0f},
                   {"Distance", 0x05, 0.0f, 0.0f, 100.0f},
                   {"ReadOnly", 0x03, 1.0f, 0.0f, 5.0f}};
    s.curves = {{0, 0, {{0.0f, -600.0f}, {1.0f, 0.0f}}},   // global volume curve
                {2, 5, {{0.0f, 1.0f}}},                     // instance variable on a reverb code
                {1, 6, {{0.0f, 0.0f}, {10.0f, 1.0f}}}};     // global reverb curve
    return s;
}

}  // namespace

TEST(CueVolumeMath, DecibelCodes) {
    EXPECT_FLOAT_EQ(fw::CueVolumeMath::ParseDecibels(0), -96.0f);
    EXPECT_NEAR(fw::CueVolumeMath::ParseDecibels(180), 0.035f, 0.001f);
    EXPECT_NEAR(fw::CueVolumeMath::ParseDecibels(255), 5.93f, 0.01f);
    // Code 0 is -96 dB, and 10^(-96/20) is about 1.585e-5: the lowest code is very quiet but not
    // zero.
    EXPECT_NEAR(fw::CueVolumeMath::ParseVolume(0), 1.585e-5f, 1e-8f);
    EXPECT_NEAR(fw::CueVolumeMath::ParseVolume(255), 1.978f, 0.001f);
    EXPECT_FLOAT_EQ(fw::CueVolumeMath::DecibelsToLinear(-6.0f), static_cast<float>(std::pow(10.0, -0.3)));
    EXPECT_EQ(fw::CueVolumeMath::DecibelsToLinear(0.0f), 1.0f);
}

TEST(ParameterCurve, EvaluatesFlatOutsideAndLinearBetween) {
    fw::ParameterCurve curve;
    curve.Points = {{0, 0.0f, 10.0f}, {0, 2.0f, 20.0f}, {0, 4.0f, 0.0f}};
    struct Case {
        float x;
        float y;
    };
    // The cases cover both flat ends, the points themselves and a midpoint of each segment. At x =
    // 1 the fraction is 1/2, so 10 + 10 * 0.5 = 15; at x = 3 it is 20 - 20 * 0.5 = 10.
    for (const Case c : {Case{-5.0f, 10.0f}, Case{0.0f, 10.0f}, Case{1.0f, 15.0f}, Case{2.0f, 20.0f},
                         Case{3.0f, 10.0f}, Case{4.0f, 0.0f}, Case{9.0f, 0.0f}}) {
        EXPECT_EQ(curve.Evaluate(c.x), c.y) << c.x;
    }
    // The fraction is formed in double and rounded once before it scales the span.
    EXPECT_EQ(curve.Evaluate(0.3f), 10.0f + 10.0f * static_cast<float>((0.3f - 0.0) / 2.0));
}

TEST(ParameterCurve, DegenerateCurvesHaveDefinedResults) {
    fw::ParameterCurve empty;
    EXPECT_THROW(empty.Evaluate(1.0f), fw::IndexOutOfRangeError);
    fw::ParameterCurve same;
    same.Points = {{0, 1.0f, 3.0f}, {0, 1.0f, 7.0f}, {0, 2.0f, 9.0f}};
    // Two points share x = 1. The search stops at the first point at or past x, so 1.0 gives 3.
    // For 1.5 it stops at x = 2, whose predecessor is the second duplicate, and halfway from 7 to
    // 9 is 8.
    EXPECT_EQ(same.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(same.Evaluate(1.5f), 8.0f);
    fw::ParameterCurve unordered;
    unordered.Points = {{0, 0.0f, 0.0f}, {0, 5.0f, 5.0f}, {0, 3.0f, 1.0f}, {0, 10.0f, 2.0f}};
    EXPECT_EQ(unordered.Evaluate(4.0f), 4.0f);  // first point at or past 4 is x=5, its predecessor x=0
    // Comparisons with NaN are false, so no point counts as at or past it and the result is the
    // last point's value, as for an x beyond the end.
    EXPECT_EQ(unordered.Evaluate(std::nanf("")), 2.0f);
}

TEST(CueAudioEngine, ReadsCategoriesVariablesAndCurves) {
    CueSettingsWriter settings = Sample();
    const auto engine = Engine(settings);
    ASSERT_EQ(engine->Categories().size(), 2u);
    const fw::CueCategory music = engine->GetCategory("Music");
    EXPECT_EQ(music.Name(), "Music");
    EXPECT_EQ(music.MaxInstances(), 2);
    // The file holds fade times in milliseconds: 1500 becomes 1.5 seconds and 250 becomes 0.25.
    EXPECT_FLOAT_EQ(music.FadeIn(), 1.5f);
    EXPECT_FLOAT_EQ(music.FadeOut(), 0.25f);
    EXPECT_EQ(music.Volume(), fw::CueVolumeMath::ParseVolume(180));
    EXPECT_TRUE(music == engine->Categories()[0]);
    EXPECT_FALSE(music == engine->Categories()[1]);

    ASSERT_EQ(engine->GlobalVariables().size(), 3u);  // Speed, Hidden, ReadOnly
    EXPECT_EQ(engine->CopyInstanceVariables().size(), 1u);
    EXPECT_EQ(engine->GetGlobalVariable("Speed"), 0.5f);

    ASSERT_EQ(engine->Curves().size(), 3u);
    EXPECT_TRUE(engine->Curves()[0].IsGlobal);
    EXPECT_EQ(engine->Curves()[0].VariableIndex, 0);
    EXPECT_FALSE(engine->Curves()[1].IsGlobal);
    // The file says variable 2, Distance. Its index is renumbered within the instance variables,
    // where it is the first, so it becomes 0.
    EXPECT_EQ(engine->Curves()[1].VariableIndex, 0);
    EXPECT_EQ(engine->Curves()[2].VariableIndex, 1);  // Hidden is the second global
    // Only the global curve on a reverb code drives the reverb.
    ASSERT_EQ(engine->ReverbCurves().size(), 1u);
    EXPECT_EQ(engine->ReverbCurves()[0].ParameterCode, 6);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(engine->GetCurveIndex(settings.CurveOffsets()[i]), static_cast<std::int32_t>(i));
    }
    // A curve is found by the exact offset at which it starts; one byte further on gives -1
    // instead of the nearest curve.
    EXPECT_EQ(engine->GetCurveIndex(settings.CurveOffsets()[0] + 1), -1);
    EXPECT_FALSE(engine->Reverb().has_value());
}

TEST(CueAudioEngine, GlobalVariablesClampAndCheckTheirNames) {
    CueSettingsWriter settings = Sample();
    const auto engine = Engine(settings);
    // Writes outside the range of 0 to 1 are clamped without an error, so 7 is stored as 1 and -3
    // as 0.
    engine->SetGlobalVariable("Speed", 7.0f);
    EXPECT_EQ(engine->GetGlobalVariable("Speed"), 1.0f);
    engine->SetGlobalVariable("Speed", -3.0f);
    EXPECT_EQ(engine->GetGlobalVariable("Speed"), 0.0f);
    engine->SetGlobalVariable("ReadOnly", 4.0f);  // bit 1 does not stop a write
    EXPECT_EQ(engine->GetGlobalVariable("ReadOnly"), 4.0f);
    EXPECT_THROW(engine->GetGlobalVariable("Hidden"), fw::InvalidVariableNameError);
    EXPECT_EQ(engine->GetGlobalVariable(1), 2.0f);  // by index there is no public check
    EXPECT_THROW(engine->GetGlobalVariable("Distance"), fw::InvalidVariableNameError);  // a cue variable
    EXPECT_THROW(engine->SetGlobalVariable("Nope", 1.0f), fw::InvalidVariableNameError);
    EXPECT_THROW(engine->GetGlobalVariable(""), fw::ArgumentNullError);
    // There are three globals, so 3 is the first index past the end. Distance does not take a
    // place in this numbering.
    EXPECT_THROW(engine->GetGlobalVariable(3), fw::IndexOutOfRangeError);
    // An unknown category raises a different error from an unknown variable, while an empty name
    // raises ArgumentNullError for both.
    EXPECT_THROW(engine->GetCategory("Nope"), fw::InvalidOperationError);
    EXPECT_THROW(engine->GetCategory(""), fw::ArgumentNullError);
}

TEST(CueAudioEngine, ReverbPresetCounts) {
    CueSettingsWriter none;
    none.parameterCountOverride = 7;  // no preset: the parameter count does not matter
    EXPECT_FALSE(Engine(none)->Reverb().has_value());

    CueSettingsWriter one;
    // Each parameter's value is its own position, so reading 21 back from slot 21 shows that the
    // order was kept up to the last one.
    for (int i = 0; i < 22; ++i) one.reverb.push_back({static_cast<float>(i), 0.0f, 100.0f});
    const auto engine = Engine(one);
    ASSERT_TRUE(engine->Reverb().has_value());
    EXPECT_EQ(engine->Reverb()->Get(21), 21.0f);
}

TEST(CueAudioEngine, BadSettingsFilesFailAtLoad) {
    // A case sets change to edit the writer before the bytes are made, or corrupt to patch
    // finished bytes into something the writer would not produce. argumentError picks the expected
    // exception, which is ArgumentError for the wrong signature and CueFormatError for the rest.
    struct Case {
        const char* what;
        std::function<void(CueSettingsWriter&)> change;
        std::function<void(std::vector<std::uint8_t>&)> corrupt;
        bool argumentError;
    };
    const auto reverb = [](CueSettingsWriter& s) {
        for (int i = 0; i < 22; ++i) s.reverb.push_back({});
    };
    // The replaced values lie outside what the sample holds: variable 9 of four, 900 categories
    // where two were written, and a curve table at 2^30, far past the end of the file. The cut at
    // 40 bytes falls inside the header, before the later table offsets.
    const std::vector<Case> cases = {
        {"signature", [](CueSettingsWriter& s) { s.signature = 0x12345678; }, nullptr, true},
        {"two presets", [&](CueSettingsWriter& s) { reverb(s); s.presetCountOverride = 2; }, nullptr, false},
        {"21 parameters", [&](CueSettingsWriter& s) { reverb(s); s.parameterCountOverride = 21; }, nullptr, false},
        {"curve variable", [](CueSettingsWriter& s) { s.curves = {{9, 0, {{0, 0}}}}; }, nullptr, false},
        {"zero points", [](CueSettingsWriter& s) { s.curves = {{0, 0, {}}}; }, nullptr, false},
        {"parameter code", [](CueSettingsWriter& s) { s.curves = {{0, 27, {{0, 0}}}}; }, nullptr, false},
        {"category count past the table", nullptr,
         [](std::vector<std::uint8_t>& b) { testsupport::PutUInt16At(b, CueSettingsWriter::CategoryCountField, 900); },
         false},
        {"curve table outside", nullptr,
         [](std::vector<std::uint8_t>& b) { testsupport::PutUInt32At(b, CueSettingsWriter::CurveTableField, 1u << 30); },
         false},
        {"truncated header", nullptr, [](std::vector<std::uint8_t>& b) { b.resize(40); }, false},
    };
    for (const Case& c : cases) {
        CueSettingsWriter s = Sample();
        // Cases leave one of the two functions null, and calling an empty std::function throws
        // bad_function_call, so both are tested first.
        if (c.change) c.change(s);
        std::vector<std::uint8_t> bytes = s.Write();
        if (c.corrupt) c.corrupt(bytes);
        // The braces matter: with parentheses this line would declare a function named engine and
        // construct nothing.
        const auto load = [&] { fw::CueAudioEngine engine{std::span<const std::uint8_t>(bytes)}; };
        if (c.argumentError) {
            EXPECT_THROW(load(), fw::ArgumentError) << c.what;
        } else {
            EXPECT_THROW(load(), fw::CueFormatError) << c.what;
        }
    }
}

TEST(CueAudioEngine, MissingOrEmptyPathFails) {
    // Three different failures: an empty path, a rooted path, which is refused as an argument, and
    // a relative path that is accepted but names no file.
    EXPECT_THROW(fw::CueAudioEngine{std::string()}, fw::ArgumentNullError);
    EXPECT_THROW(fw::CueAudioEngine(std::string("/nonexistent/settings.cues")), fw::ArgumentError);  // rooted
    EXPECT_THROW(fw::CueAudioEngine(std::string("no-such-settings.cues")), fw::FileNotFoundError);
}

TEST(CueAudioEngine, DisposeRaisesItsEventOnce) {
    CueSettingsWriter settings;
    const auto engine = Engine(settings);
    int raised = 0;
    const fw::Subscription subscription = engine->Disposing().Subscribe([&](fw::CueAudioEngine* sender) {
        EXPECT_EQ(sender, engine.get());
        ++raised;
    });
    engine->Dispose();
    // The second call must do nothing, or the handler would count to 2.
    engine->Dispose();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(engine->IsDisposed());
}
