/*
 * Turns the platform's album query into one list of albums and one of songs, held in a
 * process-wide catalogue behind a mutex. Load builds both lists in local vectors and takes the
 * lock only to publish them. Albums and Songs hand out shared pointers, so a list fetched earlier
 * stays valid after another load replaces it.
 */
#include "framework/audio/MediaLibraryCatalog.h"

#include <mutex>

#include "framework/audio/MediaAlbum.h"
#include "framework/audio/MediaAlbumList.h"
#include "framework/audio/MediaSourceInfo.h"
#include "framework/audio/MusicTrack.h"
#include "framework/audio/SongList.h"
#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/base/Ticks.h"
#include "platform/mediaplayer/MPMediaQuery.h"

namespace fw {
namespace {

struct Catalogue {
    std::mutex lock;
    std::shared_ptr<MediaAlbumList> albums;
    std::shared_ptr<SongList> songs;
};

// The catalogue is allocated on first use and never deleted, so its mutex and lists remain usable
// while other static objects are being destroyed at exit.
Catalogue& Shared() {
    static Catalogue* catalogue = new Catalogue;
    return *catalogue;
}

}  // namespace

// The source is ignored and the constructor always throws; usable instances come from the default
// constructor.
MediaLibraryCatalog::MediaLibraryCatalog(const MediaSourceInfo&) {
    throw NotSupportedError("only the music library of this device can be read");
}

std::shared_ptr<MediaAlbumList> MediaLibraryCatalog::Albums() const {
    std::lock_guard guard(Shared().lock);
    return Shared().albums;
}

std::shared_ptr<SongList> MediaLibraryCatalog::Songs() const {
    std::lock_guard guard(Shared().lock);
    return Shared().songs;
}

void MediaLibraryCatalog::Load() {
    std::vector<std::shared_ptr<MediaAlbum>> albums;
    std::vector<std::shared_ptr<MusicTrack>> allSongs;
    for (const platform::MPMediaItemCollection& collection : platform::MPMediaQuery::AlbumsQuery()) {
        // Without an item there is nothing to take the album's title, artist and cover from.
        if (collection.items.empty()) {
            continue;
        }
        const platform::MPMediaItem& representative = collection.RepresentativeItem();
        // The album is created around a still empty list because each track needs the album at
        // construction. Both share the list, so the songs added below appear in the album.
        auto songs = std::make_shared<SongList>();
        auto album = std::make_shared<MediaAlbum>(
            songs, representative.albumTitle.value_or(UnknownAlbum),
            MediaArtist(representative.albumArtist.value_or(UnknownArtist)),
            MediaGenre(representative.genre.value_or(UnknownGenre)), representative.artwork);
        for (const platform::MPMediaItem& item : collection.items) {
            // Title and path have no fallback text, unlike artist and genre, and are dereferenced
            // below.
            if (!item.title || !item.assetPath) {
                continue;
            }
            // The length is read as a single-precision number of seconds.
            const auto seconds = static_cast<float>(item.playbackDuration.value_or(0.0));
            // The float is widened before the multiplication, so the product is not rounded to
            // single precision as well.
            const std::int64_t ticks = RoundTo<std::int64_t>(static_cast<double>(seconds) * TicksPerSecond);
            auto song = std::make_shared<MusicTrack>(album, MediaArtist(item.artist.value_or(UnknownArtist)),
                                                     MediaGenre(item.genre.value_or(UnknownGenre)), *item.title,
                                                     ticks, *item.assetPath);
            songs->Add(song);
            allSongs.push_back(std::move(song));
        }
        // An album none of whose files can be played is not listed empty.
        if (songs->Count() > 0) {
            albums.push_back(std::move(album));
        }
    }
    // Both lists change under one lock. If the query or the building throws, this point is not
    // reached and the previous catalogue stays in place.
    std::lock_guard guard(Shared().lock);
    Shared().albums = std::make_shared<MediaAlbumList>(std::move(albums));
    Shared().songs = std::make_shared<SongList>(std::move(allSongs));
}

}  // namespace fw
