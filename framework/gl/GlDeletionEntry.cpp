/*
 * Unpacks an entry and issues the GL delete call for its kind, which needs a current context. For
 * example, the value 0x0000000700000001 has kind 1 and name 7, so buffer 7 is deleted.
 */
#include "framework/gl/GlDeletionEntry.h"

#include "framework/gl/GlEntryPoints.h"

namespace fw {

void GlDeletionEntry::Run() const {
    // Held in a local because the array-style delete calls take a pointer to the names.
    const GLuint name = Name();
    switch (Kind()) {
        case KindTexture:
            GlEntryPoints::glDeleteTextures(1, &name);
            break;
        case KindBuffer:
            GlEntryPoints::glDeleteBuffers(1, &name);
            break;
        case KindShader:
            if (GlEntryPoints::glIsShader(name) != GL_FALSE) {
                GlEntryPoints::glDeleteShader(name);
            }
            break;
        case KindProgram:
            if (GlEntryPoints::glIsProgram(name) != GL_FALSE) {
                GlEntryPoints::glDeleteProgram(name);
            }
            break;
        case KindFramebuffer:
            GlEntryPoints::glDeleteFramebuffers(1, &name);
            break;
        case KindRenderbuffer:
            GlEntryPoints::glDeleteRenderbuffers(1, &name);
            break;
        default:
            break;
    }
}

}  // namespace fw
