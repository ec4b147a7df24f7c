/*
 * Loads banks into a system, takes them down again, and answers questions about their events and
 * buses. A load first reads and checks the manifest and its sound files, then fills the OpenAL
 * buffers, and only then adds records to the tables, so a failure in the earlier stages leaves no
 * half-loaded bank. Unloading goes from the users to the used: instances, descriptions, buffers,
 * buses and last the bank itself. Buses are shared between banks of a system and counted, so they
 * go with the last bank that names them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/audiokit/BankManifest.h"
#include "platform/audiokit/Kit.h"
#include "platform/audiokit/KitError.h"
#include "platform/audiokit/WaveReader.h"

namespace platform::audiokit {

namespace {

// Finds the size by seeking to the end, then reads everything in one call. A file of exactly the
// limit is accepted, and an empty file gives an empty vector.
std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw KitError(AUDIOKIT_ERR_FILE_NOT_FOUND, path.string() + " cannot be opened");
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg answers -1 on failure, which must be caught before the conversion to unsigned below
    // turns it into a huge size.
    if (size < 0) {
        throw KitError(AUDIOKIT_ERR_FILE_NOT_FOUND, path.string() + " cannot be read");
    }
    // Checked before the vector is made, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(size) > limit) {
        throw KitError(AUDIOKIT_ERR_FILE_BAD, path.string() + " is larger than " + std::to_string(limit) + " bytes");
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short sets the stream's fail state, so a file that shrank in the
    // meantime is an error and not a vector with a tail of zeros.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw KitError(AUDIOKIT_ERR_FILE_NOT_FOUND, path.string() + " cannot be read");
    }
    return bytes;
}

}  // namespace

// Dereferences the decoded handle without a test, so the handle must have been checked first, as
// its callers here do through BankOf, BusOf or InitializedSystem.
std::uint32_t Kit::IndexOf(const void* handle, HandleKind kind) { return HandleCode::FromPointer(handle, kind)->index; }

// Resolves a handle or throws, so callers never test for null. DescriptionOf and BusOf follow the
// same pattern for their tables.
Kit::Bank& Kit::BankOf(AudioKitBank* handle) {
    Bank* bank = banks_.Find(handle);
    if (bank == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_HANDLE, "no such bank");
    }
    return *bank;
}

Kit::Description& Kit::DescriptionOf(AudioKitEventDescription* handle) {
    Description* description = descriptions_.Find(handle);
    if (description == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_HANDLE, "no such event");
    }
    return *description;
}

Kit::Bus& Kit::BusOf(AudioKitBus* handle) {
    Bus* bus = buses_.Find(handle);
    if (bus == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_HANDLE, "no such bus");
    }
    return *bus;
}

AudioKitBank* Kit::LoadBank(AudioKitStudioSystem* handle, const char* fileName, unsigned int flags) {
    System& system = InitializedSystem(handle);
    const std::uint32_t systemIndex = IndexOf(handle, HandleKind::Studio);
    if (fileName == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "no file name");
    }
    if (flags != 0) {
        throw KitError(AUDIOKIT_ERR_UNSUPPORTED, "only the normal load (flags 0)");
    }
    // Failures from here on are logged with the file name. The null check stays outside, because
    // the log line prints fileName with %s.
    try {
        bool loaded = false;
        // Names are compared as text and only within this system, so another system can load the
        // same file for itself.
        banks_.ForEach([&](std::uint32_t, const Bank& bank) {
            loaded = loaded || (bank.system == systemIndex && bank.fileName == fileName);
        });
        if (loaded) {
            throw KitError(AUDIOKIT_ERR_ALREADY_LOADED, "the bank is loaded already");
        }
        const std::filesystem::path manifestPath(fileName);
        const std::vector<std::uint8_t> text = ReadWhole(manifestPath, BankManifest::MaxBytes);
        const BankManifest manifest =
            BankManifest::Parse(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        // The system maps a path to a single description, so a path already taken by another bank
        // rejects the whole bank, before any buffer or record exists.
        for (const BankManifest::Event& event : manifest.events) {
            if (system.events.count(event.path) != 0) {
                throw KitError(AUDIOKIT_ERR_ALREADY_LOADED, "event " + event.path + " is loaded from another bank");
            }
        }
        // Each sound file once, even when several events play it.
        std::map<std::string, WaveSound> sounds;
        const std::filesystem::path folder = manifestPath.parent_path();
        // With three events on two sound files this reads two files, and two buffers are generated
        // below.
        for (const BankManifest::Event& event : manifest.events) {
            if (sounds.count(event.wav) == 0) {
                // Sound names are relative to the manifest's folder: "hit.wav" in a manifest at
                // "banks/main" is read from "banks/hit.wav".
                const std::filesystem::path wavPath = folder / event.wav;
                try {
                    sounds.emplace(event.wav, WaveReader::Read(ReadWhole(wavPath, WaveReader::MaxBytes)));
                } catch (const KitError& error) {
                    // Keeps the result code and puts the sound's name in front of the message, as
                    // the outer log names only the bank.
                    throw KitError(error.Result(), event.wav + ": " + error.what());
                }
            }
        }

        const KitOpenAl& al = Al();
        ContextScope scope(al, system);
        // OpenAL holds an error until it is read, so an older one is cleared here; otherwise the
        // check after the uploads would blame this bank for it.
        al.alGetError();
        // Zero is the null buffer, which alDeleteBuffers ignores, so the clean-up below also works
        // when generating the names failed.
        std::vector<ALuint> buffers(sounds.size(), 0);
        if (!buffers.empty()) {
            al.alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        }
        std::map<std::string, ALuint> bufferOf;
        std::size_t next = 0;
        // The map is walked in name order and the buffers are handed out in step. OpenAL copies
        // the data, so the decoded sounds can go when this function returns.
        for (const auto& [name, sound] : sounds) {
            const ALuint buffer = buffers[next++];
            al.alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound.data.data(),
                            static_cast<ALsizei>(sound.data.size()), sound.sampleRate);
            bufferOf.emplace(name, buffer);
        }
        // One check covers generating and filling, so either all buffers are kept or all are
        // deleted.
        if (al.alGetError() != AL_NO_ERROR) {
            if (!buffers.empty()) {
                al.alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
                al.alGetError();
            }
            throw KitError(AUDIOKIT_ERR_INTERNAL, "the sound library refused the sounds");
        }

        Bank bank;
        bank.system = systemIndex;
        bank.fileName = fileName;
        bank.buffers = std::move(buffers);
        const HandleCode bankCode = banks_.Add(std::move(bank));
        // The local bank has been moved from, so the indices below must go into the record inside
        // the table.
        Bank& added = *banks_.At(bankCode.index);
        std::map<std::string, std::uint32_t> busOf;
        // Each listed path takes one reference, and its index is stored in the bank so that
        // unloading gives back the same number.
        for (const std::string& path : manifest.buses) {
            const std::uint32_t bus = FindOrAddBus(systemIndex, path);
            busOf.emplace(path, bus);
            added.buses.push_back(bus);
        }
        for (const BankManifest::Event& event : manifest.events) {
            Description description;
            description.system = systemIndex;
            description.bank = bankCode.index;
            description.path = event.path;
            description.buffer = bufferOf.at(event.wav);
            description.loop = event.loop;
            // at() throws std::out_of_range, not KitError, for a missing key, so an event's bus
            // has to be among the manifest's buses.
            description.bus = busOf.at(event.bus);
            description.parameters = event.parameters;
            const HandleCode code = descriptions_.Add(std::move(description));
            added.events.push_back(code.index);
            system.events.emplace(event.path, code.index);
        }
        return bankCode.ToPointer<AudioKitBank>();
    } catch (const KitError& error) {
        std::fprintf(stderr, "audiokit: bank %s: %s\n", fileName, error.what());
        throw;
    }
}

// Returns the index of the system's bus with this path, creating it at volume 1.0 if needed, and
// takes a reference for the calling bank. When a second bank names the same path, it gets the same
// index and the count goes from 1 to 2.
std::uint32_t Kit::FindOrAddBus(std::uint32_t system, const std::string& path) {
    std::optional<std::uint32_t> found;
    buses_.ForEach([&](std::uint32_t index, const Bus& bus) {
        if (!found && bus.system == system && bus.path == path) {
            found = index;
        }
    });
    if (!found) {
        Bus bus;
        bus.system = system;
        bus.path = path;
        found = buses_.Add(std::move(bus)).index;
    }
    // A new bus starts at zero, so this one step serves both the new and the found case.
    ++buses_.At(*found)->banks;
    return *found;
}

// From 2 the count drops to 1 and the bus stays; from 1 it drops to 0 and the bus goes, together
// with its volume. A later load of the same path starts again at 1.0.
void Kit::DropBusReference(std::uint32_t index) {
    Bus* bus = buses_.At(index);
    if (bus != nullptr && --bus->banks <= 0) {
        buses_.Remove(index);
    }
}

void Kit::FreeInstancesOf(std::uint32_t description) {
    instances_.ForEach([&](std::uint32_t index, EventInstance& instance) {
        if (instance.description == description) {
            // Must come before the removal: it returns the source to the system's pool, and the
            // source's name would be lost with the slot. It makes OpenAL calls, so the caller has
            // to have the context current.
            Silence(instance);
            instances_.Remove(index);
        }
    });
}

// Expects the index of a loaded bank. The instances go first because OpenAL refuses to delete a
// buffer that is still attached to a source, and Silence detaches it.
void Kit::UnloadBankAt(std::uint32_t index) {
    Bank& bank = *banks_.At(index);
    System& system = *systems_.At(bank.system);
    {
        ContextScope scope(Al(), system);
        for (const std::uint32_t event : bank.events) {
            FreeInstancesOf(event);
            // The path is read from the description, so the map entry has to go before the
            // description does.
            system.events.erase(descriptions_.At(event)->path);
            descriptions_.Remove(event);
        }
        if (!bank.buffers.empty()) {
            al_->alDeleteBuffers(static_cast<ALsizei>(bank.buffers.size()), bank.buffers.data());
        }
    }
    for (const std::uint32_t bus : bank.buses) {
        DropBusReference(bus);
    }
    banks_.Remove(index);
}

void Kit::UnloadBank(AudioKitBank* handle) {
    // Called only for its check: it throws for an unknown handle before IndexOf decodes it.
    BankOf(handle);
    UnloadBankAt(IndexOf(handle, HandleKind::Bank));
}

void Kit::UnloadAll(AudioKitStudioSystem* handle) {
    InitializedSystem(handle);
    const std::uint32_t systemIndex = IndexOf(handle, HandleKind::Studio);
    // Removes the bank being visited, so HandleSlots::ForEach has to allow removal of the current
    // slot; FreeInstancesOf depends on the same.
    banks_.ForEach([&](std::uint32_t index, const Bank& bank) {
        if (bank.system == systemIndex) {
            UnloadBankAt(index);
        }
    });
}

void Kit::LoadSampleData(AudioKitBank* handle) { BankOf(handle).samplesLoaded = true; }

// Loading finishes inside LoadBank, so a bank with a valid handle has nothing left to wait for.
int Kit::LoadingState(AudioKitBank* handle) {
    BankOf(handle);
    return AUDIOKIT_LOADING_STATE_LOADED;
}

int Kit::SampleLoadingState(AudioKitBank* handle) {
    return BankOf(handle).samplesLoaded ? AUDIOKIT_LOADING_STATE_LOADED : AUDIOKIT_LOADING_STATE_UNLOADED;
}

int Kit::EventCount(AudioKitBank* handle) { return static_cast<int>(BankOf(handle).events.size()); }

// Returns the number written, not the number there is: five events and a capacity of 3 give 3.
// EventCount gives the total. A null array is allowed with a capacity of 0.
int Kit::EventList(AudioKitBank* handle, AudioKitEventDescription** array, int capacity) {
    const Bank& bank = BankOf(handle);
    if (capacity < 0 || (array == nullptr && capacity > 0)) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "no room for the events");
    }
    const std::size_t count = std::min(bank.events.size(), static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < count; ++i) {
        array[i] = descriptions_.Code(bank.events[i]).ToPointer<AudioKitEventDescription>();
    }
    return static_cast<int>(count);
}

AudioKitEventDescription* Kit::FindEvent(AudioKitStudioSystem* handle, const char* path) {
    System& system = InitializedSystem(handle);
    if (path == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "no path");
    }
    const auto found = system.events.find(path);
    if (found == system.events.end()) {
        throw KitError(AUDIOKIT_ERR_EVENT_NOT_FOUND, std::string("no event ") + path);
    }
    return descriptions_.Code(found->second).ToPointer<AudioKitEventDescription>();
}

int Kit::CopyPath(AudioKitEventDescription* handle, char* path, int size) {
    const std::string& text = DescriptionOf(handle).path;
    if (size < 0 || (path == nullptr && size > 0)) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "no room for the path");
    }
    const std::size_t room = static_cast<std::size_t>(size);
    if (room > 0) {
        // One byte is kept for the terminator: a path of 10 bytes with a size of 4 copies 3 bytes
        // and returns 11, which tells the caller the size it needs. A size of 0 only asks for that
        // number.
        const std::size_t copied = std::min(text.size(), room - 1);
        std::copy_n(text.data(), copied, path);
        path[copied] = '\0';
    }
    return static_cast<int>(text.size() + 1);
}

// Unlike FindOrAddBus this takes no reference, so the handle does not keep the bus alive after its
// banks are unloaded.
AudioKitBus* Kit::FindBus(AudioKitStudioSystem* handle, const char* path) {
    InitializedSystem(handle);
    const std::uint32_t systemIndex = IndexOf(handle, HandleKind::Studio);
    if (path == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "no path");
    }
    std::optional<std::uint32_t> found;
    buses_.ForEach([&](std::uint32_t index, const Bus& bus) {
        if (!found && bus.system == systemIndex && bus.path == path) {
            found = index;
        }
    });
    if (!found) {
        throw KitError(AUDIOKIT_ERR_BUS_NOT_FOUND, std::string("no bus ") + path);
    }
    return buses_.Code(*found).ToPointer<AudioKitBus>();
}

void Kit::SetBusVolume(AudioKitBus* handle, float volume) {
    Bus& bus = BusOf(handle);
    // Rejects NaN, infinity and negative values. There is no upper limit, so values above 1.0
    // pass.
    if (!std::isfinite(volume) || volume < 0.0f) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "volume out of range");
    }
    bus.volume = volume;
    const std::uint32_t busIndex = IndexOf(handle, HandleKind::Bus);
    System& system = *systems_.At(bus.system);
    ContextScope scope(Al(), system);
    // Voices already playing are changed at once; an instance without a source picks the volume up
    // in Start. A bus belongs to one system, so this system's context fits every match.
    instances_.ForEach([&](std::uint32_t, const EventInstance& instance) {
        if (descriptions_.At(instance.description)->bus == busIndex) {
            ApplyGain(instance);
        }
    });
}

float Kit::BusVolume(AudioKitBus* handle) { return BusOf(handle).volume; }

}  // namespace platform::audiokit
