#ifndef STONEWAKE_AUDIOKIT_RESULT_H
#define STONEWAKE_AUDIOKIT_RESULT_H

/* The result codes of the audio-kit stand-in, shared by the kit and its callers: every exported
   function answers one of these (the validity functions excepted). Plain C, so the kit's C
   interface can use it. */

/* One line per code: name, value, what it means. */
#define AUDIOKIT_RESULTS(X)                                                                       \
    X(AUDIOKIT_OK, 0, "success")                                                                  \
    X(AUDIOKIT_ERR_INVALID_PARAM, 1, "an argument is null, out of range or not a number")         \
    X(AUDIOKIT_ERR_INVALID_HANDLE, 2, "the object does not exist (never did, or was released)")   \
    X(AUDIOKIT_ERR_HEADER_MISMATCH, 3, "the caller was built against another interface version") \
    X(AUDIOKIT_ERR_UNINITIALIZED, 4, "the system is not initialised yet")                        \
    X(AUDIOKIT_ERR_INITIALIZED, 5, "the system is already initialised")                          \
    X(AUDIOKIT_ERR_FILE_NOT_FOUND, 6, "a bank or sound file cannot be opened")                   \
    X(AUDIOKIT_ERR_FILE_BAD, 7, "a bank manifest or sound file is malformed")                    \
    X(AUDIOKIT_ERR_FORMAT, 8, "a sound file is not 16-bit PCM of one or two channels")           \
    X(AUDIOKIT_ERR_EVENT_NOT_FOUND, 9, "no loaded bank has an event of that path")               \
    X(AUDIOKIT_ERR_BUS_NOT_FOUND, 10, "no loaded bank has a bus of that path")                   \
    X(AUDIOKIT_ERR_PARAMETER_NOT_FOUND, 11, "the event has no parameter of that name")           \
    X(AUDIOKIT_ERR_ALREADY_LOADED, 12, "the bank, or one of its events, is loaded already")     \
    X(AUDIOKIT_ERR_OUTPUT_INIT, 13, "the sound library or its device could not be opened")      \
    X(AUDIOKIT_ERR_UNSUPPORTED, 14, "the stand-in does not do what was asked")                   \
    X(AUDIOKIT_ERR_MEMORY, 15, "out of memory")                                                   \
    X(AUDIOKIT_ERR_INTERNAL, 16, "the sound library failed")                                     \
    X(AUDIOKIT_ERR_KIT_MISSING, 17, "the kit library, or a function of it, was not found")      \
    X(AUDIOKIT_ERR_TRUNCATED, 65, "a text buffer is too small")

#define AUDIOKIT_RESULT_ENUMERATOR(name, value, text) name = value,
enum AudioKitResultCode { AUDIOKIT_RESULTS(AUDIOKIT_RESULT_ENUMERATOR) };
#undef AUDIOKIT_RESULT_ENUMERATOR

typedef int AudioKitResult;

/* The code's name ("AUDIOKIT_ERR_FILE_BAD"), or "AUDIOKIT_ERR_UNKNOWN" for a value not listed. */
static inline const char* AudioKitResultName(AudioKitResult result) {
#define AUDIOKIT_RESULT_NAME(name, value, text) \
    if (result == (value)) return #name;
    AUDIOKIT_RESULTS(AUDIOKIT_RESULT_NAME)
#undef AUDIOKIT_RESULT_NAME
    return "AUDIOKIT_ERR_UNKNOWN";
}

#endif
