#pragma once

// GL ES types and constants for the framework. Function prototypes stay undeclared: every call
// goes through the entry-point slots of GlEntryPoints, so a direct call does not compile.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>
