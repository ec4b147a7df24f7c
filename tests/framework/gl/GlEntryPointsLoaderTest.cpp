/*
 * Checks how the loader fills the GL slots from a library and what it does when names are missing.
 * FakeLibrary answers look-ups with pointers to FakeDriver functions, and the loader calls some of
 * these to read the extension string. That string decides which extension functions are asked for
 * next, and the library logs those requests. Slots, API and extension list are static, so the
 * fixture resets them before each test, and tests that load several times under fresh conditions
 * call SetUp again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "framework/gl/GfxCapabilities.h"
#include "framework/gl/GlEntryPointMissingError.h"
#include "framework/gl/GlEntryPoints.h"
#include "tests/support/GlTestContext.h"

namespace {

using fw::GlEntryId;
using fw::GlEntryPoints;
using NativeFunction = fw::NativeLibraryLoader::NativeFunction;

// A GL ES library made up in the test: it exports the names it is given, with GL's extension
// string and error state under the test's control. Nothing here touches a real driver.
struct FakeDriver {
    // Static because GL functions receive no context. A null pointer makes the driver report no
    // string at all.
    static inline const char* extensionString = "";
    // Returned on every call; unlike real GL, reading the error does not clear it.
    static inline GLenum errorAfterQuery = GL_NO_ERROR;
    static inline std::vector<float> clearDepths;

    // Other names, the version among them, get null, so a test cannot rely on them here.
    static const GLubyte* GL_APIENTRY GetString(GLenum name) {
        return name == GL_EXTENSIONS ? reinterpret_cast<const GLubyte*>(extensionString) : nullptr;
    }
    static GLenum GL_APIENTRY GetError() { return errorAfterQuery; }
    static void GL_APIENTRY ClearDepthOes(GLfloat depth) { clearDepths.push_back(depth); }
    // Fills the slots whose functions are not called. Its signature does not match most of them,
    // so tests may look at such a slot but must not call through it.
    static void GL_APIENTRY Anything() {}
    // Has the real signature because ProbeCapabilities calls it; every query is answered with 4.
    static void GL_APIENTRY GetIntegerv(GLenum, GLint* value) { *value = 4; }
};

// Brings functions of different signatures to the one pointer type a look-up returns. The pointer
// must be cast back to its true type before it is called.
NativeFunction AsNative(auto* function) { return reinterpret_cast<NativeFunction>(function); }

// Walks the ids from 0 up to Count, which therefore has to stay the last enumerator, with no gaps
// before it.
std::set<std::string> AllEntryNames() {
    std::set<std::string> names;
    for (int i = 0; i < static_cast<int>(GlEntryId::Count); ++i) {
        names.insert(GlEntryPoints::EntryName(static_cast<GlEntryId>(i)));
    }
    return names;
}

// A library whose exports are a set of names. A test can make chosen look-ups raise and afterwards
// read which extension functions were requested.
class FakeLibrary {
public:
    explicit FakeLibrary(std::set<std::string> exported) : exported_(std::move(exported)) {}

    // The callbacks hold a pointer to this object, so the library must outlive the source and must
    // not be moved while the source is in use.
    fw::GlSymbolSource Source() {
        fw::GlSymbolSource source;
        source.core = [this](const char* name) { return Lookup(name); };
        source.extension = [this](const char* name) {
            // Logged before the look-up, so a request that finds nothing or raises is recorded
            // too. Core look-ups are not logged.
            extensionRequests.emplace_back(name);
            return Lookup(name);
        };
        return source;
    }

    NativeFunction Lookup(const std::string& name) const {
        // Tested first, so a name can be exported and still raise.
        if (throwFor.count(name) != 0) {
            throw fw::NotSupportedError("look-up failed for " + name);
        }
        if (exported_.count(name) == 0) {
            return nullptr;
        }
        // Functions that get called need their true signature; the remaining names share one
        // placeholder.
        if (name == "glGetString") return AsNative(&FakeDriver::GetString);
        if (name == "glGetError") return AsNative(&FakeDriver::GetError);
        if (name == "glGetIntegerv") return AsNative(&FakeDriver::GetIntegerv);
        if (name == "glClearDepthfOES") return AsNative(&FakeDriver::ClearDepthOes);
        return AsNative(&FakeDriver::Anything);
    }

    std::set<std::string> exported_;
    std::set<std::string> throwFor;
    std::vector<std::string> extensionRequests;
};

class GlEntryPointsLoader : public ::testing::Test {
protected:
    void SetUp() override {
        GlEntryPoints::ClearSlots();
        // The loader appends to this list, so entries of an earlier load would remain in it.
        GlEntryPoints::Extensions.clear();
        // Set to the other API so that the tests can see the loader switch it to GL ES.
        GlEntryPoints::BoundApi = GlEntryPoints::ApiOpenGl;
        FakeDriver::extensionString = "";
        FakeDriver::errorAfterQuery = GL_NO_ERROR;
        FakeDriver::clearDepths.clear();
    }

    // Works on its own copy of the set; hiding a name that is not in it has no effect.
    static std::set<std::string> Without(std::set<std::string> names, std::initializer_list<const char*> hidden) {
        for (const char* name : hidden) {
            names.erase(name);
        }
        return names;
    }

    // As a member it is built before SetUp runs and destroyed after the test body, so its lifetime
    // spans every slot change.
    testsupport::GlSlotsGuard guard_;
};

TEST_F(GlEntryPointsLoader, EveryExportedNameFillsItsSlot) {
    // The resolve function's name is exported as well, so its slot staying empty below is the
    // loader's choice and not a failed look-up.
    FakeLibrary library(AllEntryNames());
    GlEntryPoints::LoadAllFunctions(library.Source());
    EXPECT_EQ(GlEntryPoints::BoundApi, GlEntryPoints::ApiOpenGlEs);
    for (int i = 0; i < static_cast<int>(GlEntryId::Count); ++i) {
        const auto id = static_cast<GlEntryId>(i);
        // Only extensions fill the resolve slot.
        EXPECT_EQ(GlEntryPoints::IsLoaded(id), id != GlEntryId::glResolveMultisampleFramebuffer)
            << GlEntryPoints::EntryName(id);
    }
}

TEST_F(GlEntryPointsLoader, ClearDepthFallsBackToItsAlternativeName) {
    // Just the OES name is left, so a filled slot can only come from the second name.
    auto names = Without(AllEntryNames(), {"glClearDepthf"});
    names.insert("glClearDepthfOES");
    FakeLibrary library(names);
    GlEntryPoints::LoadAllFunctions(library.Source());
    ASSERT_TRUE(GlEntryPoints::IsLoaded(GlEntryId::glClearDepthf));
    // Calling through the slot proves that it holds the OES function: the depth 0.5 arrives in
    // that function's log.
    GlEntryPoints::glClearDepthf(0.5f);
    EXPECT_EQ(FakeDriver::clearDepths, std::vector<float>{0.5f});
}

TEST_F(GlEntryPointsLoader, LibraryWithoutInstancingLoadsEverythingElse) {
    // An entry can be missing in two ways, by a null result or by an exception, and loading must
    // survive both.
    for (const bool throwing : {false, true}) {
        SCOPED_TRACE(throwing ? "look-up raises" : "names absent");
        // The fixture runs SetUp once per test, but this loop loads twice. The extension string
        // has to be set afterwards because SetUp resets it.
        SetUp();
        FakeDriver::extensionString = "GL_OES_depth24";
        FakeLibrary library(throwing ? AllEntryNames()
                                     : Without(AllEntryNames(), {"glDrawElementsInstanced", "glVertexAttribDivisor",
                                                                 "glDrawElementsInstancedBaseInstance"}));
        if (throwing) {
            library.throwFor = {"glDrawElementsInstanced", "glVertexAttribDivisor", "glDrawElementsInstancedBaseInstance"};
        }
        GlEntryPoints::LoadAllFunctions(library.Source());
        EXPECT_FALSE(GlEntryPoints::IsLoaded(GlEntryId::glDrawElementsInstanced));
        EXPECT_FALSE(GlEntryPoints::IsLoaded(GlEntryId::glVertexAttribDivisor));
        EXPECT_FALSE(GlEntryPoints::IsLoaded(GlEntryId::glDrawElementsInstancedBaseInstance));
        EXPECT_TRUE(GlEntryPoints::IsLoaded(GlEntryId::glInvalidateFramebuffer));
        EXPECT_TRUE(GlEntryPoints::HasExtension("GL_OES_depth24"));  // loading went on to the extensions

        fw::GfxCapabilities caps;
        // Even with major version 3 the instancing flags stay off, since they depend on the slots.
        fw::ProbeCapabilities(caps, 3);
        EXPECT_FALSE(caps.AttribDivisor);
        EXPECT_FALSE(caps.BaseInstanceDraws);
        // An unfilled slot can still be called: it raises the missing-entry error instead of
        // jumping to a null address.
        EXPECT_THROW(GlEntryPoints::glVertexAttribDivisor(0, 1), fw::GlEntryPointMissingError);
    }
}

TEST_F(GlEntryPointsLoader, SlotsTheHostFilledAreKept) {
    GlEntryPoints::glViewport = reinterpret_cast<decltype(GlEntryPoints::glViewport)>(&FakeDriver::Anything);
    const auto hostViewport = GlEntryPoints::glViewport;
    // The library would return the same address the host used, so overwriting would go unnoticed.
    // With the name hidden, an overwritten slot would differ.
    FakeLibrary library(Without(AllEntryNames(), {"glViewport"}));
    GlEntryPoints::LoadAllFunctions(library.Source());
    EXPECT_EQ(GlEntryPoints::glViewport, hostViewport);
    EXPECT_TRUE(GlEntryPoints::IsLoaded(GlEntryId::glScissor));
}

TEST_F(GlEntryPointsLoader, ExtensionStringSplitsAtEverySpace) {
    // The error is what glGetError reports after the query. In the rows below, doubled and
    // trailing spaces produce empty entries, while a null string or an error gives an empty list,
    // even if text was returned.
    struct Case {
        const char* text;
        GLenum error;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"GL_A GL_B", GL_NO_ERROR, {"GL_A", "GL_B"}},
        {"GL_A  GL_B", GL_NO_ERROR, {"GL_A", "", "GL_B"}},
        {"GL_A ", GL_NO_ERROR, {"GL_A", ""}},
        {"", GL_NO_ERROR, {}},
        {nullptr, GL_NO_ERROR, {}},
        {"GL_A GL_B", GL_INVALID_ENUM, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "(none)" : c.text);
        // Without this reset the extensions of earlier rows would pile up in the list.
        SetUp();
        FakeDriver::extensionString = c.text;
        FakeDriver::errorAfterQuery = c.error;
        FakeLibrary library(AllEntryNames());
        GlEntryPoints::LoadAllFunctions(library.Source());
        EXPECT_EQ(GlEntryPoints::Extensions, c.expected);
    }
}

TEST_F(GlEntryPointsLoader, LoadingAgainAppendsTheExtensionsAgain) {
    FakeDriver::extensionString = "GL_A";
    FakeLibrary library(AllEntryNames());
    GlEntryPoints::LoadAllFunctions(library.Source());
    // The second load does not clear the list, so whoever wants it without repeats must empty it
    // before loading again.
    GlEntryPoints::LoadAllFunctions(library.Source());
    EXPECT_EQ(GlEntryPoints::Extensions, (std::vector<std::string>{"GL_A", "GL_A"}));
}

TEST_F(GlEntryPointsLoader, ExtensionFunctionsAreAskedForOnlyWhenNamed) {
    const std::initializer_list<const char*> fallbacks = {
        "glRenderbufferStorageMultisample", "glBlitFramebuffer", "glBlendFuncSeparatei",
        "glBlendEquationSeparatei", "glDrawElementsInstancedBaseInstance", "glDebugMessageCallback",
        "glDebugMessageControl"};
    {
        // The core names are hidden, but empty slots alone must not prompt any extension request.
        FakeLibrary library(Without(AllEntryNames(), fallbacks));
        GlEntryPoints::LoadAllFunctions(library.Source());
        EXPECT_TRUE(library.extensionRequests.empty());
    }
    SetUp();
    FakeDriver::extensionString =
        "GL_APPLE_framebuffer_multisample GL_EXT_framebuffer_multisample GL_EXT_draw_buffers_indexed "
        "GL_EXT_base_instance GL_KHR_debug";
    // With the core names hidden and the suffixed ones exported, the extension step is the one way
    // to fill these slots.
    auto names = Without(AllEntryNames(), fallbacks);
    for (const char* name : {"glRenderbufferStorageMultisampleEXT", "glBlitFramebufferEXT", "glBlendFuncSeparateiEXT",
                             "glBlendEquationSeparateiEXT", "glDrawElementsInstancedBaseInstanceEXT",
                             "glDebugMessageCallbackKHR", "glDebugMessageControlKHR"}) {
        names.insert(name);
    }
    FakeLibrary library(names);
    GlEntryPoints::LoadAllFunctions(library.Source());
    // The first multisample extension in the loader's order wins, whatever the driver's order.
    EXPECT_EQ(library.extensionRequests,
              (std::vector<std::string>{"glRenderbufferStorageMultisampleEXT", "glBlitFramebufferEXT",
                                        "glBlendFuncSeparateiEXT", "glBlendEquationSeparateiEXT",
                                        "glDrawElementsInstancedBaseInstanceEXT", "glDebugMessageCallbackKHR",
                                        "glDebugMessageControlKHR"}));
    for (const char* name : fallbacks) {
        // Finds the id by scanning the names; a name that matches no entry leaves this false and
        // fails the check.
        bool loaded = false;
        for (int i = 0; i < static_cast<int>(GlEntryId::Count); ++i) {
            if (std::strcmp(GlEntryPoints::EntryName(static_cast<GlEntryId>(i)), name) == 0) {
                loaded = GlEntryPoints::IsLoaded(static_cast<GlEntryId>(i));
            }
        }
        EXPECT_TRUE(loaded) << name;
    }
}

TEST_F(GlEntryPointsLoader, FramebufferExtensionFillsTheFramebufferGroup) {
    FakeDriver::extensionString = "GL_EXT_framebuffer_object";
    // Thirteen core names. The first and the last matter because the request log is compared with
    // them at both ends.
    const std::initializer_list<const char*> group = {
        "glGenRenderbuffers", "glBindRenderbuffer", "glDeleteRenderbuffers", "glGenFramebuffers",
        "glBindFramebuffer", "glDeleteFramebuffers", "glFramebufferTexture2D", "glFramebufferRenderbuffer",
        "glRenderbufferStorage", "glRenderbufferStorageMultisample", "glGenerateMipmap", "glBlitFramebuffer",
        "glCheckFramebufferStatus"};
    auto names = Without(AllEntryNames(), group);
    for (const char* name : group) {
        // For example, glGenRenderbuffers is exported as glGenRenderbuffersEXT and under no other
        // name.
        names.insert(std::string(name) + "EXT");
    }
    FakeLibrary library(names);
    GlEntryPoints::LoadAllFunctions(library.Source());
    // Has to stop the test on failure, because front and back must not be called on an empty log.
    ASSERT_EQ(library.extensionRequests.size(), group.size());
    EXPECT_EQ(library.extensionRequests.front(), "glGenRenderbuffersEXT");
    EXPECT_EQ(library.extensionRequests.back(), "glCheckFramebufferStatusEXT");
    EXPECT_TRUE(GlEntryPoints::IsLoaded(GlEntryId::glGenRenderbuffers));
    EXPECT_TRUE(GlEntryPoints::IsLoaded(GlEntryId::glCheckFramebufferStatus));
}

}  // namespace
